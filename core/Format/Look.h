#pragma once

#include <optional>
#include <vector>

#include "core/Format/Captions.h"
#include "core/Format/Mix.h"
#include "core/Format/Overlay.h"
#include "core/Format/Shot.h"
#include "core/Format/SoundCue.h"

namespace tarvi {

// Everything drawn or heard on top of a video's cuts. A video without a look is shown as Look().
struct Look {
    // Framing changes; need not be sorted.
    std::vector<Shot> shots;
    Captions captions;
    std::vector<Overlay> overlays;
    std::vector<SoundCue> sounds;
    std::vector<SoundCue> music;
    // Absent: every lane at full level, nothing muted, no ducking.
    std::optional<Mix> mix;

    bool operator==(const Look&) const = default;
};

}  // namespace tarvi
