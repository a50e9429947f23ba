/*
 * Sorts its own copy of the values, leaving the caller's order alone, and picks one by rank
 * without interpolating.
 */
#include "bench/support/Percentile.h"

#include <algorithm>
#include <cmath>

namespace tarvi::bench {

double percentile(std::vector<double> values, double part) {
    if (values.empty() || !std::isfinite(part)) return NAN;
    std::sort(values.begin(), values.end());
    const double last = static_cast<double>(values.size() - 1);
    // The cast rounds down: for four values and a part of 0.5 the index is 1.5, so the second
    // smallest is returned. The clamp keeps parts outside 0 to 1 on the first or last value.
    return values[static_cast<std::size_t>(std::clamp(part * last, 0.0, last))];
}

}  // namespace tarvi::bench
