#pragma once

#include <optional>

#include "core/Picking/Samples.h"
#include "platform/system/Uuid.h"

namespace tarvi::picking {

// One stretch of a source found by automatic picking, from start up to end in source seconds.
struct Pick {
    Uuid source;
    double start = 0;
    double end = 0;
    std::optional<double> score;  // the mean score of its samples; absent for a random placement
    std::optional<Samples::Move> move;  // the move most of its samples have
    bool voiced = false;  // some sample falls in a voiced stretch
    bool loud = false;    // some sample is loud

    double length() const { return end - start; }

    bool operator==(const Pick&) const = default;
};

}  // namespace tarvi::picking
