#pragma once

#include <vector>

namespace tarvi::bench {

// The value below which `part` (0 to 1) of the values lie, the nearest one below; NaN for none.
double percentile(std::vector<double> values, double part);

}  // namespace tarvi::bench
