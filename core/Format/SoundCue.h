#pragma once

#include <optional>
#include <string>

#include "platform/system/Uuid.h"

namespace tarvi {

// A sound effect (in a look's sounds) or a music cue (in its music) starting at a time of a source.
struct SoundCue {
    Uuid id = Uuid::random();
    // "media/…" inside the package, or an absolute path.
    std::string file;
    Uuid source;
    // Source time, in seconds, at which the cue starts.
    double at = 0;
    // 0 … 1; absent: the mix's own default for the lane.
    std::optional<double> volume;
    // The library folder the sound came from.
    std::optional<std::string> from;
    // The most seconds of the cue that play.
    std::optional<double> length;
    // Seconds into the file at which a music cue starts.
    std::optional<double> skip;
    std::optional<bool> muted;

    bool operator==(const SoundCue&) const = default;
};

}  // namespace tarvi
