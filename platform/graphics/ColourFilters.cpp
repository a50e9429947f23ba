/*
 * Recolours pictures point by point. A filter function turns its parameters into a small map over
 * one colour, and `pointFilter` wraps that map and the source picture in a node. The colour
 * controls go another way: they hand over a pass for whole buffers, which tries a fixed-point
 * kernel on opaque pixels and falls back to the float map. A cube of the wrong size or too few
 * levels give back the source picture itself.
 */
#include "platform/graphics/ColourFilters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/graphics/PointFilterNode.h"
#include "platform/graphics/VectorKernel.h"

namespace tarvi::graphics {
namespace {

// An empty picture comes back as it is, with no node around it.
template <typename Map>
Image pointFilter(const Image& image, Map map, PointFilterNode::Components components = PointFilterNode::Components::straight) {
    if (image.isEmpty()) return image;
    return Image(std::make_shared<PointFilterNode>(image, std::move(map), components));
}

// The weights add up to 1, so a grey keeps its own value.
float luminance(const Colour4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The controls' map over opaque pixels in 16.16 fixed point: plain arithmetic without tables,
// so the loop runs on vectors.
TARVI_VECTOR_KERNEL
void mapOpaque(std::uint32_t* p, std::size_t count, std::int32_t own, std::int32_t red, std::int32_t green,
               std::int32_t blue, std::int32_t offset) {
    // The shift rounds down, also below 0; the half already added to the offset turns that into
    // rounding to nearest. The clamp then catches what left the byte range.
    const auto byte = [](std::int32_t v) { return static_cast<std::uint32_t>(std::clamp(v >> 16, 0, 255)); };
    for (std::size_t i = 0; i < count; ++i) {
        const auto r = static_cast<std::int32_t>(Pixel::red(p[i])), g = static_cast<std::int32_t>(Pixel::green(p[i])),
                   b = static_cast<std::int32_t>(Pixel::blue(p[i]));
        const std::int32_t grey = red * r + green * g + blue * b + offset;
        p[i] = Pixel::pack(255, byte(own * r + grey), byte(own * g + grey), byte(own * b + grey));
    }
}

// Saturation, brightness and contrast make one linear map of the straight colour:
// out = k·s·v + k·(1 − s)·grey + k·(b − ½) + ½. On opaque pixels (all of a video frame) it runs on
// the bytes in 16.16 fixed point, within a level of the float map; other buffers, and factors too
// large for 32 bits, take the float map.
class ControlsKernel {
public:
    ControlsKernel(double saturation, double brightness, double contrast) {
        const double own = contrast * saturation, shared = contrast * (1 - saturation);
        // Scaled by 255 because the kernel works on bytes. With contrast 1.1, saturation 0 and
        // brightness 0, own is 0, shared 1.1 and the offset −12.75: a grey of 100 becomes 110 −
        // 12.75 = 97.25, stored as 97, while white comes to 267.75 and is held at 255.
        const double offset = (contrast * (brightness - 0.5) + 0.5) * 255;
        // Keeps the sums in `mapOpaque` within 32 bits: the own, grey and offset terms reach at
        // most about 16 · 255 · 65536 = 267 million each, together some 802 million of the 2147
        // million available. A NaN fails the comparisons too and so takes the float map.
        usable_ = std::abs(own) <= 16 && std::abs(shared) <= 16 && std::abs(offset) <= 16 * 255;
        if (!usable_) return;
        const auto fixed = [](double v) { return static_cast<std::int32_t>(std::lround(v * 65536)); };
        own_ = fixed(own);
        red_ = fixed(shared * kRed);
        green_ = fixed(shared * kGreen);
        blue_ = fixed(shared * kBlue);
        offset_ = fixed(offset) + (1 << 15);
    }

    // False, leaving the pixels as they were, unless every pixel is opaque.
    bool applyToOpaque(PixelBuffer& pixels) const {
        if (!usable_) return false;
        std::uint32_t* p = pixels.data();
        const std::size_t count = pixels.pixels().size();
        // A set flag saves the scan. Otherwise the first pixel with alpha below 255 ends it,
        // before anything has been written.
        if (!pixels.opaque() && !std::all_of(p, p + count, [](std::uint32_t v) { return Pixel::alpha(v) == 255; }))
            return false;
        mapOpaque(p, count, own_, red_, green_, blue_, offset_);
        pixels.setOpaque(true);
        return true;
    }

private:
    static constexpr double kRed = 0.2126f, kGreen = 0.7152f, kBlue = 0.0722f;
    bool usable_ = false;
    std::int32_t own_ = 0, red_ = 0, green_ = 0, blue_ = 0, offset_ = 0;
};

// Infinite values count as 0, as NaN does, not as the nearer bound.
float unit(double v) { return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 0.0f; }

}  // namespace

Image colourMatrix(const Image& image, const ColourMatrix& matrix) {
    const auto row = [](const std::array<double, 4>& v) {
        return std::array<float, 4>{float(v[0]), float(v[1]), float(v[2]), float(v[3])};
    };
    const std::array<std::array<float, 4>, 4> m{row(matrix.red), row(matrix.green), row(matrix.blue), row(matrix.alpha)};
    const std::array<float, 4> bias = row(matrix.bias);
    // With 0.5 along the diagonal and no bias, (0.8, 0.4, 0.2, 1) becomes (0.4, 0.2, 0.1, 0.5), a
    // fade to half.
    return pointFilter(image, [m, bias](Colour4& c) {
        const Colour4 in = c;
        const auto dot = [&in](const std::array<float, 4>& v, float b) {
            return v[0] * in.r + v[1] * in.g + v[2] * in.b + v[3] * in.a + b;
        };
        c = {dot(m[0], bias[0]), dot(m[1], bias[1]), dot(m[2], bias[2]), dot(m[3], bias[3])};
    }, PointFilterNode::Components::premultiplied);
}

Image colourControls(const Image& image, double saturation, double brightness, double contrast) {
    const auto s = static_cast<float>(saturation), b = static_cast<float>(brightness), k = static_cast<float>(contrast);
    const auto map = [s, b, k](Colour4& c) {
        const float grey = luminance(c);
        for (float* v : {&c.r, &c.g, &c.b}) {
            const float saturated = grey + (*v - grey) * s;
            *v = (saturated + b - 0.5f) * k + 0.5f;
        }
    };
    // Built from the narrowed floats, so both paths start from the same factors.
    auto kernel = std::make_shared<const ControlsKernel>(s, b, k);
    return PointFilterNode::withPass(image, [kernel = std::move(kernel), map](PixelBuffer& pixels) {
        // The fallback may run on the same buffer because a refusal leaves the pixels untouched.
        if (!kernel->applyToOpaque(pixels)) PointFilterNode::apply(pixels, map);
    }, PointFilterNode::Alpha::kept);
}

Image colourCube(const Image& image, std::shared_ptr<const ColourCube> cube) {
    // Interpolation needs two entries along an axis, hence the lower limit of 2; such a cube holds
    // 2 · 2 · 2 · 4 = 32 floats.
    if (!cube || cube->dimension < 2 ||
        cube->entries.size() != static_cast<std::size_t>(cube->dimension) * cube->dimension * cube->dimension * 4)
        return image;
    return pointFilter(image, [cube](Colour4& c) {
        const int n = cube->dimension;
        const float span = static_cast<float>(n - 1);
        const float position[3] = {c.r * span, c.g * span, c.b * span};
        int low[3];
        float weight[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Stops one short of the last entry so that `low + 1` exists. With 33 entries a
            // component of 1 sits at position 32: low is 31 and the weight 1, so the upper entry
            // gives the whole answer.
            low[axis] = std::min(static_cast<int>(position[axis]), n - 2);
            weight[axis] = position[axis] - static_cast<float>(low[axis]);
        }
        float out[4] = {0, 0, 0, 0};
        // Bits 0, 1 and 2 of `corner` choose the lower or upper neighbour in red, green and blue;
        // the eight weights add up to 1. The strides are 1, n and n²: for n = 4, low (1, 2, 0) and
        // corner 0 the index is 1 + 2 · 4 = 9, whose floats start at 36.
        for (int corner = 0; corner < 8; ++corner) {
            float w = 1;
            std::size_t index = 0, stride = 1;
            for (int axis = 0; axis < 3; ++axis) {
                const int step = (corner >> axis) & 1;
                w *= step ? weight[axis] : 1 - weight[axis];
                index += static_cast<std::size_t>(low[axis] + step) * stride;
                stride *= static_cast<std::size_t>(n);
            }
            for (int k = 0; k < 4; ++k) out[k] += w * cube->entries[index * 4 + static_cast<std::size_t>(k)];
        }
        // The table is premultiplied; the input's own alpha scales the answer's.
        const float alpha = out[3] * c.a;
        // Back to straight colour, as the node expects from this map; an alpha of 0 gives black
        // instead of a division by zero.
        const float straight = out[3] > 0 ? 1.0f / out[3] : 0.0f;
        c = {out[0] * straight, out[1] * straight, out[2] * straight, alpha};
    });
}

Image monochrome(const Image& image, const Rgba& colour, double intensity) {
    const float r = unit(colour.red), g = unit(colour.green), b = unit(colour.blue), mix = unit(intensity);
    return pointFilter(image, [r, g, b, mix](Colour4& c) {
        const float grey = luminance(c);
        c.r += (grey * r - c.r) * mix;
        c.g += (grey * g - c.g) * mix;
        c.b += (grey * b - c.b) * mix;
    });
}

Image posterize(const Image& image, double levels) {
    // Written as a negation so that NaN is turned away as well. From 2 levels on, `steps` is at
    // least 1 and can be divided by.
    if (!(levels >= 2) || !std::isfinite(levels)) return image;
    const float steps = static_cast<float>(levels) - 1;
    return pointFilter(image, [steps](Colour4& c) {
        // With 4 levels there are 3 steps: 0.4 · 3 = 1.2 rounds to 1, giving 0.333.
        for (float* v : {&c.r, &c.g, &c.b}) *v = std::round(*v * steps) / steps;
    });
}

Image invert(const Image& image) {
    return pointFilter(image, [](Colour4& c) {
        c.r = 1 - c.r;
        c.g = 1 - c.g;
        c.b = 1 - c.b;
    });
}

Image sepia(const Image& image, double intensity) {
    const float mix = unit(intensity);
    return pointFilter(image, [mix](Colour4& c) {
        // The three sums are taken before `c` changes, since each reads all three inputs. White
        // gives a red of 1.351, beyond the range until the result is clamped.
        const float r = 0.393f * c.r + 0.769f * c.g + 0.189f * c.b;
        const float g = 0.349f * c.r + 0.686f * c.g + 0.168f * c.b;
        const float b = 0.272f * c.r + 0.534f * c.g + 0.131f * c.b;
        c.r += (r - c.r) * mix;
        c.g += (g - c.g) * mix;
        c.b += (b - c.b) * mix;
    });
}

// Grey with its contrast raised: the controls without saturation.
Image mono(const Image& image) { return colourControls(image, 0, 0, 1.1); }

}  // namespace tarvi::graphics
