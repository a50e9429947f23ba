#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/Format/Move.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// A playbook laid over a video from a time of a source.
struct Overlay {
    Uuid id = Uuid::random();
    std::string playbook;
    std::int64_t version = 0;
    Uuid source;
    // Source time, in seconds, at which the overlay starts.
    double at = 0;
    // Seconds it lasts on the video.
    double length = 0;
    // True: the playbook's timing is stretched or squeezed to `length` whatever its natural length.
    std::optional<bool> stretch;
    // Parameter values laid over the playbook's defaults.
    std::optional<std::map<std::string, std::string>> values;
    // True: the video's own sound is silent while the overlay plays.
    std::optional<bool> mute;
    // Only from, to and ease count for an overlay.
    std::optional<Move> move;

    bool operator==(const Overlay&) const = default;
};

}  // namespace tarvi
