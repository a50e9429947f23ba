#pragma once

#include <string>

#include "core/Format/TimeRange.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// A span of one source handed to transcription, with the name the person knows it by: the
// clip's tag for a clip, else the source's file name.
struct Stretch {
    Uuid source;
    TimeRange range;
    std::string name;

    bool operator==(const Stretch&) const = default;
};

}  // namespace tarvi
