#include "platform/graphics/StreakKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics/PixelPairs.h"
#include "platform/graphics/VectorKernel.h"

namespace tarvi::graphics::StreakKernel {
namespace {

using PixelPairs::kMask;

// Channel sums run two channels a word (blue and red, green and alpha); sums of up to 257
// samples keep each channel's sum in its own 16 bits.

// Adds one sample's pixels to a row's channel sums: output column x reads `sourceRow[columns[x]]`.
TARVI_VECTOR_KERNEL
void addSample(const std::uint32_t* __restrict sourceRow, const std::int32_t* __restrict columns, int width,
               std::uint32_t* __restrict blueRed, std::uint32_t* __restrict greenAlpha) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = sourceRow[columns[x]];
        blueRed[x] += pixel & kMask;
        greenAlpha[x] += (pixel >> 8) & kMask;
    }
}

// Adds pixels read one after another to a row's channel sums: a sample's stretch of columns
// that go up one by one, which needs no column list.
TARVI_VECTOR_KERNEL
void addRun(const std::uint32_t* __restrict pixels, int width, std::uint32_t* __restrict blueRed,
            std::uint32_t* __restrict greenAlpha) {
    for (int x = 0; x < width; ++x) {
        blueRed[x] += pixels[x] & kMask;
        greenAlpha[x] += (pixels[x] >> 8) & kMask;
    }
}

// Divides a row's channel sums by the sample count, rounded to the nearest. In floats: a sum
// plus half the count is a whole number below 2¹⁷ whose quotient lies at least 1/count from the
// next whole number once another half is added, far beyond the floats' error, so
// (sum + half + ½) · (1 / count) rounds down to the exact quotient for every count up to 257
// (checked for every sum).
TARVI_VECTOR_KERNEL
void divideSums(const std::uint32_t* __restrict blueRed, const std::uint32_t* __restrict greenAlpha, int width,
                std::uint32_t count, std::uint32_t* __restrict out) {
    const float offset = static_cast<float>(count / 2) + 0.5f, reciprocal = 1.0f / static_cast<float>(count);
    const auto quotient = [=](std::uint32_t sum) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>((static_cast<float>(sum) + offset) * reciprocal));
    };
    for (int x = 0; x < width; ++x)
        out[x] = Pixel::pack(quotient(greenAlpha[x] >> 16), quotient(blueRed[x] >> 16), quotient(greenAlpha[x] & 0xFFFF),
                             quotient(blueRed[x] & 0xFFFF));
}

// Where one sample reads across every output row: the source column of each output column, held
// to the source, and the longest stretch [runStart, runEnd) of output columns whose source
// columns go up one by one (all of a motion streak's but its clamped edges).
struct Walk {
    // Shorter runs (a zoom's samples have runs of a few dozen pixels) save less than the extra
    // calls cost, and are read through the column list.
    static constexpr int kShortestRun = 64;

    std::vector<std::int32_t> columns;
    int runStart = 0;
    int runEnd = 0;

    // Positions run in 32.32 fixed point, which keeps a row of a few thousand steps within a
    // millionth of a pixel.
    Walk(const SampleColumns& sample, int width, int sourceWidth) : columns(static_cast<std::size_t>(width)) {
        const auto fixed = [](double v, double limit) -> std::int64_t {
            return std::isnan(v) ? 0 : static_cast<std::int64_t>(std::clamp(v, -limit, limit) * 4294967296.0);
        };
        constexpr std::int64_t half = std::int64_t{1} << 31;
        const std::int64_t start = fixed(sample.x, 1e6) + half, step = fixed(sample.step, 1e3);
        for (int x = 0; x < width; ++x)
            columns[static_cast<std::size_t>(x)] =
                static_cast<std::int32_t>(std::clamp<std::int64_t>((start + step * x) >> 32, 0, sourceWidth - 1));
        int from = 0;
        for (int x = 1; x <= width; ++x) {
            if (x < width && columns[static_cast<std::size_t>(x)] == columns[static_cast<std::size_t>(x) - 1] + 1) continue;
            if (x - from > runEnd - runStart) {
                runStart = from;
                runEnd = x;
            }
            from = x;
        }
        if (runEnd - runStart < kShortestRun) runStart = runEnd = 0;
    }

    // Adds the sample's pixels from the source row to a row's channel sums.
    void addTo(const std::uint32_t* sourceRow, std::uint32_t* blueRed, std::uint32_t* greenAlpha) const {
        const auto width = static_cast<int>(columns.size());
        if (runStart == runEnd) {
            addSample(sourceRow, columns.data(), width, blueRed, greenAlpha);
            return;
        }
        addSample(sourceRow, columns.data(), runStart, blueRed, greenAlpha);
        addRun(sourceRow + columns[static_cast<std::size_t>(runStart)], runEnd - runStart, blueRed + runStart,
               greenAlpha + runStart);
        addSample(sourceRow, columns.data() + runEnd, width - runEnd, blueRed + runEnd, greenAlpha + runEnd);
    }
};

}  // namespace

void average(const PixelBuffer& source, PixelBuffer& out, std::span<const SampleColumns> samples,
             const std::function<double(int row, int sample)>& row) {
    if (source.empty() || samples.size() < 2 || samples.size() > 257) {
        std::fill(out.pixels().begin(), out.pixels().end(), 0u);
        return;
    }
    const int width = out.width();
    std::vector<Walk> walks;
    walks.reserve(samples.size());
    for (const SampleColumns& sample : samples) walks.emplace_back(sample, width, source.width());
    const auto count = static_cast<std::uint32_t>(samples.size());
    const double lastRow = source.height() - 1;
    std::vector<std::uint32_t> blueRed(static_cast<std::size_t>(width)), greenAlpha(static_cast<std::size_t>(width));
    for (int y = 0; y < out.height(); ++y) {
        std::fill(blueRed.begin(), blueRed.end(), 0u);
        std::fill(greenAlpha.begin(), greenAlpha.end(), 0u);
        for (int i = 0; i < static_cast<int>(count); ++i) {
            const double at = row(y, i);
            const auto sourceRow = static_cast<int>(std::lround(std::isnan(at) ? 0 : std::clamp(at, 0.0, lastRow)));
            walks[static_cast<std::size_t>(i)].addTo(source.row(sourceRow), blueRed.data(), greenAlpha.data());
        }
        divideSums(blueRed.data(), greenAlpha.data(), width, count, out.row(y));
    }
}

}  // namespace tarvi::graphics::StreakKernel
