#include "platform/graphics/GaussianKernel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvi::graphics::GaussianKernel {
namespace {

// Four premultiplied float components per pixel.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> values;
    float* row(int y) { return values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4; }
};

Plane downsample(const PixelBuffer& source, int factor) {
    Plane plane{(source.width() + factor - 1) / factor, (source.height() + factor - 1) / factor, {}};
    plane.values.assign(static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.height) * 4, 0.0f);
    std::vector<float> counts(static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.height), 0.0f);
    for (int y = 0; y < source.height(); ++y) {
        const std::uint32_t* in = source.row(y);
        float* out = plane.row(y / factor);
        float* count = counts.data() + static_cast<std::size_t>(y / factor) * static_cast<std::size_t>(plane.width);
        for (int x = 0; x < source.width(); ++x) {
            const std::uint32_t p = in[x];
            float* o = out + (x / factor) * 4;
            o[0] += static_cast<float>(Pixel::blue(p));
            o[1] += static_cast<float>(Pixel::green(p));
            o[2] += static_cast<float>(Pixel::red(p));
            o[3] += static_cast<float>(Pixel::alpha(p));
            count[x / factor] += 1;
        }
    }
    for (std::size_t i = 0; i < counts.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k) plane.values[i * 4 + k] /= counts[i];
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
    scratch.resize(static_cast<std::size_t>(w) * 4);
    for (int y = 0; y < plane.height; ++y) {
        float* v = plane.row(y);
        std::copy(v, v + static_cast<std::ptrdiff_t>(w) * 4, scratch.begin());
        const auto at = [&](int x, int k) { return scratch[static_cast<std::size_t>(std::clamp(x, 0, w - 1)) * 4 + k]; };
        for (int k = 0; k < 4; ++k) {
            float sum = 0;
            for (int x = -radius; x <= radius; ++x) sum += at(x, k);
            for (int x = 0; x < w; ++x) {
                v[x * 4 + k] = sum * scale;
                sum += at(x + radius + 1, k) - at(x - radius, k);
            }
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

PixelBuffer upsample(Plane& plane, int factor, int width, int height, int margin) {
    PixelBuffer out(width, height);
    const float f = static_cast<float>(factor);
    const auto source = [&](int x, int y) {
        return plane.row(std::clamp(y, 0, plane.height - 1)) + std::clamp(x, 0, plane.width - 1) * 4;
    };
    std::vector<int> x0s(static_cast<std::size_t>(width));
    std::vector<float> xWeights(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const float sx = (static_cast<float>(x + margin) + 0.5f) / f - 0.5f;
        const float fx = std::floor(sx);
        x0s[static_cast<std::size_t>(x)] = static_cast<int>(fx);
        xWeights[static_cast<std::size_t>(x)] = sx - fx;
    }
    for (int y = 0; y < height; ++y) {
        const float sy = (static_cast<float>(y + margin) + 0.5f) / f - 0.5f;
        const float fy = std::floor(sy);
        const int y0 = static_cast<int>(fy);
        const float wy = sy - fy;
        std::uint32_t* o = out.row(y);
        for (int x = 0; x < width; ++x) {
            const int x0 = x0s[static_cast<std::size_t>(x)];
            const float wx = xWeights[static_cast<std::size_t>(x)];
            const float* a = source(x0, y0);
            const float* b = source(x0 + 1, y0);
            const float* c = source(x0, y0 + 1);
            const float* d = source(x0 + 1, y0 + 1);
            float v[4];
            for (int k = 0; k < 4; ++k) {
                const float top = a[k] + (b[k] - a[k]) * wx;
                const float bottom = c[k] + (d[k] - c[k]) * wx;
                v[k] = top + (bottom - top) * wy;
            }
            const std::uint32_t alpha = byte(v[3]);
            // Premultiplied colour never exceeds its alpha.
            const auto colour = [alpha](float c) { return std::min(byte(c), alpha); };
            o[x] = Pixel::pack(alpha, colour(v[2]), colour(v[1]), colour(v[0]));
        }
    }
    return out;
}

}  // namespace

PixelBuffer blur(const PixelBuffer& source, double sigma, int margin) {
    const int width = source.width() - 2 * margin, height = source.height() - 2 * margin;
    if (width < 1 || height < 1) return {};
    const int factor = sigma >= 8 ? std::clamp(static_cast<int>(sigma / 4), 1, 4) : 1;
    Plane plane = downsample(source, factor);
    const double reduced = sigma / factor;
    std::vector<float> scratch;
    if (reduced >= 0.5) {
        for (int radius : boxRadii(reduced)) {
            boxRows(plane, radius, scratch);
            boxColumns(plane, radius, scratch);
        }
    }
    return upsample(plane, factor, width, height, margin);
}

}  // namespace tarvi::graphics::GaussianKernel
