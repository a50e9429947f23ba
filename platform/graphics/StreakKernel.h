#pragma once

#include <functional>
#include <span>

#include "platform/graphics/PixelBuffer.h"

namespace tarvi::graphics::StreakKernel {

// Where one sample of a streak reads across the output rows: output column c (from the left)
// takes the source pixel nearest to source column x + c·step. The same for every row, as on the
// straight paths of zoom and motion streaks.
struct SampleColumns {
    double x = 0;
    double step = 1;
};

// Averages `samples.size()` samples of the source (2 to 257) for each output pixel. Sample i of
// output row r (from the top) reads across source row `row(r, i)` (top-down, rounded to the
// nearest) as `samples[i]` says. Rows and columns may lie outside the source; its edge pixels
// then count as repeated. Every output pixel is written: transparent when there is nothing to
// average.
void average(const PixelBuffer& source, PixelBuffer& out, std::span<const SampleColumns> samples,
             const std::function<double(int row, int sample)>& row);

}  // namespace tarvi::graphics::StreakKernel
