#pragma once

#include <vector>

#include "core/Format/CaptionStyle.h"

namespace tarvi {

// The caption styles the style gallery offers: the built-in presets in their order, each replaced
// by the project's saved style of its id, else the library's; then the library's styles and the
// project's saved styles that are not built-in, the first of each id kept (so for any other id
// the library's style wins).
std::vector<CaptionStyle> galleryPresets(const std::vector<CaptionStyle>& library, const std::vector<CaptionStyle>& saved);

}  // namespace tarvi
