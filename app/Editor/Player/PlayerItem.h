#pragma once

#include <filesystem>
#include <variant>

#include "core/Render/VideoComposition.h"

namespace tarvi {

// What a preview player plays: a built video, or one footage file shown upright over its whole
// length (the source viewer keeps the playhead inside a clip's range itself).
using PlayerItem = std::variant<VideoComposition, std::filesystem::path>;

}  // namespace tarvi
