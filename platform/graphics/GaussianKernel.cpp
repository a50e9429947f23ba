#include "platform/graphics/GaussianKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics/PixelBlocks.h"
#include "platform/graphics/PixelPairs.h"
#include "platform/graphics/VectorKernel.h"

namespace tarvi::graphics::GaussianKernel {
namespace {

// Float components in memory from the pool of picture buffers: they are as large as frames.
using Floats = std::vector<float, PixelAllocator<float>>;

// Four premultiplied float components per pixel.
struct Plane {
    int width = 0;
    int height = 0;
    Floats values;
    float* row(int y) { return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4; }
};

// Each pixel's four bytes as floats, in memory order (blue, green, red, alpha).
TARVI_VECTOR_KERNEL
void floatsOf(const std::uint32_t* __restrict pixels, std::size_t count, float* __restrict out) {
    for (std::size_t i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k) out[4 * i + k] = static_cast<float>((pixels[i] >> (8 * k)) & 0xFF);
}

Plane planeOf(const PixelBuffer& source) {
    Plane plane{source.width(), source.height(), {}};
    plane.values.resize(source.pixels().size() * 4);
    floatsOf(source.data(), source.pixels().size(), plane.values.data());
    return plane;
}

// Turns the plane about its diagonal, so rows become columns; `scratch` takes the turned values
// and then swaps places with the plane's. Done in tiles that stay in cache.
void transpose(Plane& plane, Floats& scratch) {
    scratch.resize(plane.values.size());
    const std::size_t turnedRow = static_cast<std::size_t>(plane.height) * 4;
    constexpr int tile = 16;
    for (int top = 0; top < plane.height; top += tile)
        for (int left = 0; left < plane.width; left += tile)
            for (int y = top; y < std::min(top + tile, plane.height); ++y)
                for (int x = left; x < std::min(left + tile, plane.width); ++x)
                    std::copy_n(plane.row(y) + 4 * x, 4, scratch.data() + static_cast<std::size_t>(x) * turnedRow + 4 * y);
    std::swap(plane.width, plane.height);
    plane.values.swap(scratch);
}

// Box radii of three passes whose sum of variances is sigma² (the usual construction).
std::vector<int> boxRadii(double sigma) {
    constexpr int passes = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const int upper = lower + 2;
    const double idealCount = (12 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
                              (-4.0 * lower - 4);
    const long count = std::lround(idealCount);
    std::vector<int> radii;
    for (int i = 0; i < passes; ++i) radii.push_back(((i < count ? lower : upper) - 1) / 2);
    return radii;
}

// Adds a row of components to the running sums.
TARVI_VECTOR_KERNEL
void addRow(float* __restrict sums, const float* __restrict row, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) sums[i] += row[i];
}

// Writes one output row of a box blur down the columns and moves the window one row on.
TARVI_VECTOR_KERNEL
void slideRow(float* __restrict out, float* __restrict sums, const float* __restrict entering,
              const float* __restrict leaving, std::size_t length, float scale) {
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = sums[i] * scale;
        sums[i] += entering[i] - leaving[i];
    }
}

// A box blur down the columns, whole rows at a time: every column keeps its running sum in
// `sums`. The blurred rows go to `scratch`, which then swaps places with the plane's values.
void boxColumns(Plane& plane, int radius, Floats& scratch) {
    if (radius <= 0) return;
    const int h = plane.height;
    const std::size_t rowLength = static_cast<std::size_t>(plane.width) * 4;
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    scratch.resize(plane.values.size());
    std::vector<float> sums(rowLength, 0.0f);
    const auto row = [&](int y) { return plane.row(std::clamp(y, 0, h - 1)); };
    for (int y = -radius; y <= radius; ++y) addRow(sums.data(), row(y), rowLength);
    for (int y = 0; y < h; ++y)
        slideRow(scratch.data() + static_cast<std::size_t>(y) * rowLength, sums.data(), row(y + radius + 1), row(y - radius),
                 rowLength, scale);
    plane.values.swap(scratch);
}

// Rounds the components back to premultiplied pixels; colour never exceeds its alpha. Box
// averages of bytes stay within 0…255 but for float error, so the conversion is in range; the
// clamp runs on whole numbers, which go on vectors where float clamps do not.
TARVI_VECTOR_KERNEL
void pixelsOf(const float* __restrict values, std::size_t count, std::uint32_t* __restrict out) {
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(static_cast<std::int32_t>(v + 0.5f), 0, 255)); };
    for (std::size_t i = 0; i < count; ++i) {
        const float* in = values + 4 * i;
        const std::uint32_t alpha = byte(in[3]);
        out[i] = Pixel::pack(alpha, std::min(byte(in[2]), alpha), std::min(byte(in[1]), alpha), std::min(byte(in[0]), alpha));
    }
}

using PixelPairs::kMask;

// The rounded average of four pixels, channel by channel, two channels a word: sums of four
// keep each channel in its own 16 bits.
inline std::uint32_t blockAverage(std::uint32_t p, std::uint32_t q, std::uint32_t r, std::uint32_t s) {
    constexpr std::uint32_t twos = 0x00020002u;
    const std::uint32_t blueRed = (p & kMask) + (q & kMask) + (r & kMask) +
                                  (s & kMask) + twos;
    const std::uint32_t greenAlpha = ((p >> 8) & kMask) + ((q >> 8) & kMask) +
                                     ((r >> 8) & kMask) + ((s >> 8) & kMask) + twos;
    return ((blueRed >> 2) & kMask) | (((greenAlpha >> 2) & kMask) << 8);
}

// Averages the 2 × 2 blocks of two rows, `pairs` blocks across.
TARVI_VECTOR_KERNEL
void halveRow(const std::uint32_t* __restrict a, const std::uint32_t* __restrict b, int pairs,
              std::uint32_t* __restrict out) {
    for (int x = 0; x < pairs; ++x) out[x] = blockAverage(a[2 * x], a[2 * x + 1], b[2 * x], b[2 * x + 1]);
}

}  // namespace

int reduction(double sigma) { return sigma >= 16 ? 4 : sigma >= 8 ? 2 : 1; }

PixelBuffer halved(const PixelBuffer& pixels) {
    PixelBuffer out = PixelBuffer::uninitialised((pixels.width() + 1) / 2, (pixels.height() + 1) / 2);
    halveInto(pixels, out, 0);
    return out;
}

void halveInto(const PixelBuffer& pixels, PixelBuffer& target, int top) {
    if (top < 0 || top >= target.height()) return;
    // Whatever would fall outside the target is left out.
    const int width = std::min((pixels.width() + 1) / 2, target.width()), pairs = std::min(pixels.width() / 2, width);
    const int height = std::min((pixels.height() + 1) / 2, target.height() - top);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* a = pixels.row(2 * y);
        const std::uint32_t* b = pixels.row(std::min(2 * y + 1, pixels.height() - 1));
        std::uint32_t* o = target.row(top + y);
        halveRow(a, b, pairs, o);
        // An odd last column averages its own pixels with themselves.
        if (pairs < width) {
            const int last = pixels.width() - 1;
            o[pairs] = blockAverage(a[last], a[last], b[last], b[last]);
        }
    }
}

void blur(PixelBuffer& pixels, double sigma) {
    if (pixels.empty() || !(sigma >= 0.5)) return;
    const std::vector<int> radii = boxRadii(sigma);
    Plane plane = planeOf(pixels);
    Floats scratch;
    // Box blurs across and down commute, so all run down the columns, whose whole rows go on
    // vectors: first of the plane, then of the plane turned about its diagonal (its rows).
    for (const int radius : radii) boxColumns(plane, radius, scratch);
    transpose(plane, scratch);
    for (const int radius : radii) boxColumns(plane, radius, scratch);
    transpose(plane, scratch);
    pixelsOf(plane.values.data(), pixels.pixels().size(), pixels.data());
    pixels.setOpaque(false);
}

}  // namespace tarvi::graphics::GaussianKernel
