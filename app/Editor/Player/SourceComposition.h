#pragma once

#include <filesystem>

#include "platform/media/Composition.h"
#include "platform/media/VideoCompositionSettings.h"

namespace tarvi {

// One footage file laid out as a composition for the source viewer: its picture stood upright
// and its sound, over the file's whole length, at the file's own frame rate (30 when it declares
// none).
struct SourceComposition {
    Composition asset;
    VideoCompositionSettings video;

    // Probes the file; throws MediaError when it cannot be read.
    static SourceComposition make(const std::filesystem::path& file);
};

}  // namespace tarvi
