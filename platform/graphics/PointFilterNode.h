#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/graphics/ImageNode.h"
#include "platform/graphics/Image.h"

namespace tarvi::graphics {

// The colour components from 0 to 1 of one pixel, as a point filter sees and changes them.
struct Colour4 {
    float r, g, b, a;
};

// A filter that changes every pixel on its own; keeps the extent. It sees straight colour
// (the result is clamped and premultiplied again), or the premultiplied components as they are
// (the result only clamped to 0…1, so colour may exceed alpha, as additive layers want). The map
// is a template argument so that it is inlined into the loop over the pixels.
class PointFilterNode final : public ComputedNode {
public:
    enum class Components { straight, premultiplied };

    template <typename Map>
    PointFilterNode(Image input, Map map, Components components = Components::straight)
        : input_(std::move(input)),
          pass_([map = std::move(map), components](PixelBuffer& pixels) { apply(pixels, map, components); }) {}

    // A filter given as a whole pass over the pixels, for maps with a faster kernel of their own.
    // `Alpha::kept` promises the pass leaves every alpha as it was.
    using Pass = std::function<void(PixelBuffer&)>;
    enum class Alpha { kept, changed };
    static Image withPass(Image input, Pass pass, Alpha alpha);
    PointFilterNode(Image input, Pass pass, Alpha alpha) : input_(std::move(input)), pass_(std::move(pass)), alpha_(alpha) {}

    Rect extent() const override { return input_.extent(); }
    bool opaqueOver(const Rect& area) const override { return alpha_ == Alpha::kept && input_.opaqueOver(area); }
    PixelBuffer renderArea(const Rect& area) const override;

    // Applies the map (a callable taking a Colour4&) to every pixel of the buffer in place.
    template <typename Map>
    static void apply(PixelBuffer& pixels, const Map& map, Components components = Components::straight);

private:

    static const std::array<float, 256>& unitBytes();
    static std::uint32_t toByte(float v) {
        // NaN fails both comparisons and ends as 0.
        const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
        return static_cast<std::uint32_t>(clamped * 255.0f + 0.5f);
    }

    Image input_;
    Pass pass_;
    Alpha alpha_ = Alpha::changed;
};

template <typename Map>
void PointFilterNode::apply(PixelBuffer& pixels, const Map& map, Components components) {
    const auto& unit = unitBytes();
    // Flat areas repeat one pixel many times: remember the last answer.
    std::uint32_t lastIn = 0, lastOut = 0;
    bool haveLast = false;
    for (std::uint32_t& p : pixels.pixels()) {
        if (haveLast && p == lastIn) {
            p = lastOut;
            continue;
        }
        const std::uint32_t in = p;
        const std::uint32_t a = Pixel::alpha(in);
        if (components == Components::premultiplied) {
            Colour4 c{unit[Pixel::red(in)], unit[Pixel::green(in)], unit[Pixel::blue(in)], unit[a]};
            map(c);
            p = Pixel::pack(toByte(c.a), toByte(c.r), toByte(c.g), toByte(c.b));
        } else if (a == 255) {
            // Opaque pixels (all of a video frame) need no unpremultiplying.
            Colour4 c{unit[Pixel::red(in)], unit[Pixel::green(in)], unit[Pixel::blue(in)], 1.0f};
            map(c);
            const std::uint32_t outA = toByte(c.a);
            if (outA == 255) {
                p = Pixel::pack(255, toByte(c.r), toByte(c.g), toByte(c.b));
            } else {
                const float alpha = static_cast<float>(outA) / 255.0f;
                p = Pixel::pack(outA, toByte(std::clamp(c.r, 0.0f, 1.0f) * alpha), toByte(std::clamp(c.g, 0.0f, 1.0f) * alpha),
                                toByte(std::clamp(c.b, 0.0f, 1.0f) * alpha));
            }
        } else {
            Colour4 c{0, 0, 0, unit[a]};
            if (a > 0) {
                const float scale = 1.0f / c.a;
                c.r = std::min(1.0f, unit[Pixel::red(in)] * scale);
                c.g = std::min(1.0f, unit[Pixel::green(in)] * scale);
                c.b = std::min(1.0f, unit[Pixel::blue(in)] * scale);
            }
            map(c);
            const std::uint32_t outA = toByte(c.a);
            const float alpha = static_cast<float>(outA) / 255.0f;
            p = Pixel::pack(outA, toByte(std::clamp(c.r, 0.0f, 1.0f) * alpha), toByte(std::clamp(c.g, 0.0f, 1.0f) * alpha),
                            toByte(std::clamp(c.b, 0.0f, 1.0f) * alpha));
        }
        lastIn = in;
        lastOut = p;
        haveLast = true;
    }
    pixels.setOpaque(false);
}

}  // namespace tarvi::graphics
