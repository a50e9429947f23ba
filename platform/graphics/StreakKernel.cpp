#include "platform/graphics/StreakKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics/VectorKernel.h"

namespace tarvi::graphics::StreakKernel {
namespace {

// Every other byte of a pixel: blue and red, or (shifted down by 8) green and alpha. Sums of up
// to 257 such words keep each channel's sum in its own 16 bits.
constexpr std::uint32_t kEveryOtherByte = 0x00FF00FFu;

// Adds one sample's pixels to a row's channel sums: output column x reads `sourceRow[columns[x]]`.
TARVI_VECTOR_KERNEL
void addSample(const std::uint32_t* __restrict sourceRow, const std::int32_t* __restrict columns, int width,
               std::uint32_t* __restrict blueRed, std::uint32_t* __restrict greenAlpha) {
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = sourceRow[columns[x]];
        blueRed[x] += pixel & kEveryOtherByte;
        greenAlpha[x] += (pixel >> 8) & kEveryOtherByte;
    }
}

// Divides a row's channel sums by the sample count, rounded to the nearest: (sum + half) ·
// reciprocal >> 32 equals (sum + half) / count, rounded down, for every sum a row can hold when
// reciprocal is 2³² / count rounded up.
TARVI_VECTOR_KERNEL
void divideSums(const std::uint32_t* __restrict blueRed, const std::uint32_t* __restrict greenAlpha, int width,
                std::uint32_t half, std::uint32_t reciprocal, std::uint32_t* __restrict out) {
    const auto quotient = [=](std::uint32_t sum) {
        return static_cast<std::uint32_t>((std::uint64_t{sum + half} * reciprocal) >> 32);
    };
    for (int x = 0; x < width; ++x)
        out[x] = Pixel::pack(quotient(greenAlpha[x] >> 16), quotient(blueRed[x] >> 16), quotient(greenAlpha[x] & 0xFFFF),
                             quotient(blueRed[x] & 0xFFFF));
}

// The source column of every output column for one sample, held to the source. Positions run in
// 32.32 fixed point, which keeps a row of a few thousand steps within a millionth of a pixel.
std::vector<std::int32_t> columnsOf(const SampleColumns& sample, int width, int sourceWidth) {
    const auto fixed = [](double v, double limit) -> std::int64_t {
        return std::isnan(v) ? 0 : static_cast<std::int64_t>(std::clamp(v, -limit, limit) * 4294967296.0);
    };
    constexpr std::int64_t half = std::int64_t{1} << 31;
    const std::int64_t start = fixed(sample.x, 1e6) + half, step = fixed(sample.step, 1e3);
    std::vector<std::int32_t> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[static_cast<std::size_t>(x)] =
            static_cast<std::int32_t>(std::clamp<std::int64_t>((start + step * x) >> 32, 0, sourceWidth - 1));
    return columns;
}

}  // namespace

void average(const PixelBuffer& source, PixelBuffer& out, std::span<const SampleColumns> samples,
             const std::function<double(int row, int sample)>& row) {
    if (source.empty() || out.empty() || samples.size() < 2 || samples.size() > 257) return;
    const int width = out.width();
    std::vector<std::vector<std::int32_t>> columns;
    columns.reserve(samples.size());
    for (const SampleColumns& sample : samples) columns.push_back(columnsOf(sample, width, source.width()));
    const auto count = static_cast<std::uint32_t>(samples.size());
    const auto reciprocal = static_cast<std::uint32_t>(((std::uint64_t{1} << 32) + count - 1) / count);
    const double lastRow = source.height() - 1;
    std::vector<std::uint32_t> blueRed(static_cast<std::size_t>(width)), greenAlpha(static_cast<std::size_t>(width));
    for (int y = 0; y < out.height(); ++y) {
        std::fill(blueRed.begin(), blueRed.end(), 0u);
        std::fill(greenAlpha.begin(), greenAlpha.end(), 0u);
        for (int i = 0; i < static_cast<int>(count); ++i) {
            const double at = row(y, i);
            const auto sourceRow = static_cast<int>(std::lround(std::isnan(at) ? 0 : std::clamp(at, 0.0, lastRow)));
            addSample(source.row(sourceRow), columns[static_cast<std::size_t>(i)].data(), width, blueRed.data(),
                      greenAlpha.data());
        }
        divideSums(blueRed.data(), greenAlpha.data(), width, count / 2, reciprocal, out.row(y));
    }
}

}  // namespace tarvi::graphics::StreakKernel
