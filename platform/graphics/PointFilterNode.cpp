#include "platform/graphics/PointFilterNode.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvi::graphics {
namespace {

const std::array<float, 256>& unitBytes() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(i) / 255.0f;
        return t;
    }();
    return table;
}

std::uint32_t toByte(float v) {
    // NaN fails both comparisons and ends as 0.
    const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return static_cast<std::uint32_t>(clamped * 255.0f + 0.5f);
}

}  // namespace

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
            lastIn = in;
            lastOut = p;
            haveLast = true;
            continue;
        }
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
        lastIn = in;
        lastOut = p;
        haveLast = true;
    }
    pixels.setOpaque(false);
}

PixelBuffer PointFilterNode::renderArea(const Rect& area) const {
    PixelBuffer pixels = input_.render(area);
    apply(pixels, map_, components_);
    return pixels;
}

}  // namespace tarvi::graphics
