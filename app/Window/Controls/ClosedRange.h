#pragma once

#include <algorithm>
#include <cmath>

namespace tarvi {

// lower...upper, both ends included. A range whose lower end lies above its upper end holds only
// its lower end, so a badly made range never makes clamping undefined.
struct ClosedRange {
    double lower = 0;
    double upper = 1;

    // The value held into the range; a value that is not a number gives the lower end.
    double clamped(double value) const {
        if (std::isnan(value)) return lower;
        return std::max(lower, std::min(upper, value));
    }

    bool operator==(const ClosedRange&) const = default;
};

}  // namespace tarvi
