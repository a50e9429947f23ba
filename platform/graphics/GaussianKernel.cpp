#include "platform/graphics/GaussianKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/graphics/VectorKernel.h"

namespace tarvi::graphics::GaussianKernel {
namespace {

// Four premultiplied float components per pixel.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> values;
    float* row(int y) { return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4; }
};

Plane planeOf(const PixelBuffer& source) {
    Plane plane{source.width(), source.height(), {}};
    plane.values.resize(source.pixels().size() * 4);
    float* out = plane.values.data();
    for (const std::uint32_t p : source.pixels()) {
        *out++ = static_cast<float>(Pixel::blue(p));
        *out++ = static_cast<float>(Pixel::green(p));
        *out++ = static_cast<float>(Pixel::red(p));
        *out++ = static_cast<float>(Pixel::alpha(p));
    }
    return plane;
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

void boxRows(Plane& plane, int radius, std::vector<float>& scratch) {
    if (radius <= 0) return;
    const int w = plane.width;
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    // Each row is copied with its edge pixels repeated `radius` times on either side, so the
    // sliding sum needs no bounds checks.
    const std::size_t padded = static_cast<std::size_t>(w + 2 * radius + 1) * 4;
    scratch.resize(padded);
    for (int y = 0; y < plane.height; ++y) {
        float* v = plane.row(y);
        for (int x = -radius; x < w + radius + 1; ++x) {
            const float* from = v + std::clamp(x, 0, w - 1) * 4;
            std::copy(from, from + 4, scratch.data() + static_cast<std::size_t>(x + radius) * 4);
        }
        float sum[4] = {0, 0, 0, 0};
        for (int i = 0; i < 2 * radius + 1; ++i)
            for (int k = 0; k < 4; ++k) sum[k] += scratch[static_cast<std::size_t>(i) * 4 + k];
        const float* entering = scratch.data() + static_cast<std::size_t>(2 * radius + 1) * 4;
        const float* leaving = scratch.data();
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < 4; ++k) {
                v[x * 4 + k] = sum[k] * scale;
                sum[k] += entering[k] - leaving[k];
            }
            entering += 4;
            leaving += 4;
        }
    }
}

void boxColumns(Plane& plane, int radius, std::vector<float>& scratch) {
    if (radius <= 0) return;
    const int h = plane.height;
    const std::size_t rowLength = static_cast<std::size_t>(plane.width) * 4;
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    // Whole rows at a time: every column keeps its running sum in `sums`.
    scratch = plane.values;
    std::vector<float> sums(rowLength, 0.0f);
    const auto row = [&](int y) { return scratch.data() + static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * rowLength; };
    for (int y = -radius; y <= radius; ++y) {
        const float* r = row(y);
        for (std::size_t i = 0; i < rowLength; ++i) sums[i] += r[i];
    }
    for (int y = 0; y < h; ++y) {
        float* out = plane.row(y);
        const float* entering = row(y + radius + 1);
        const float* leaving = row(y - radius);
        for (std::size_t i = 0; i < rowLength; ++i) {
            out[i] = sums[i] * scale;
            sums[i] += entering[i] - leaving[i];
        }
    }
}

std::uint32_t byte(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

void storeInto(const Plane& plane, PixelBuffer& target) {
    const float* in = plane.values.data();
    for (std::uint32_t& p : target.pixels()) {
        const std::uint32_t alpha = byte(in[3]);
        // Premultiplied colour never exceeds its alpha.
        p = Pixel::pack(alpha, std::min(byte(in[2]), alpha), std::min(byte(in[1]), alpha), std::min(byte(in[0]), alpha));
        in += 4;
    }
}

// Every other byte of a pixel: blue and red, or (shifted down by 8) green and alpha. Sums of
// four such words keep each channel in its own 16 bits.
constexpr std::uint32_t kEveryOtherByte = 0x00FF00FFu;

// The rounded average of four pixels, channel by channel.
inline std::uint32_t blockAverage(std::uint32_t p, std::uint32_t q, std::uint32_t r, std::uint32_t s) {
    constexpr std::uint32_t twos = 0x00020002u;
    const std::uint32_t blueRed = (p & kEveryOtherByte) + (q & kEveryOtherByte) + (r & kEveryOtherByte) +
                                  (s & kEveryOtherByte) + twos;
    const std::uint32_t greenAlpha = ((p >> 8) & kEveryOtherByte) + ((q >> 8) & kEveryOtherByte) +
                                     ((r >> 8) & kEveryOtherByte) + ((s >> 8) & kEveryOtherByte) + twos;
    return ((blueRed >> 2) & kEveryOtherByte) | (((greenAlpha >> 2) & kEveryOtherByte) << 8);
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
    PixelBuffer out((pixels.width() + 1) / 2, (pixels.height() + 1) / 2);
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
    Plane plane = planeOf(pixels);
    std::vector<float> scratch;
    for (int radius : boxRadii(sigma)) {
        boxRows(plane, radius, scratch);
        boxColumns(plane, radius, scratch);
    }
    storeInto(plane, pixels);
    pixels.setOpaque(false);
}

}  // namespace tarvi::graphics::GaussianKernel
