#include "core/Playbooks/TapeLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/graphics/ColourFilters.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/ImageNode.h"

namespace tarvi::Stage {
namespace {

using graphics::Image;
using graphics::PixelBuffer;
using graphics::Rect;
namespace Pixel = graphics::Pixel;

constexpr int kFringe = 6;  // how far right the red fringe sits, in pixels
constexpr float kGrain = 0.08f;

// Each grain byte from a noise byte: the noise scaled faint, rounded as point filters round.
const std::array<std::uint32_t, 256>& grainBytes() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(kGrain * (static_cast<float>(i) / 255.0f) * 255.0f + 0.5f);
        return t;
    }();
    return table;
}

// Pixman's exact division of a product of bytes by 255.
std::uint32_t byteProduct(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

class TapeNode final : public graphics::ComputedNode {
public:
    TapeNode(const Image& picture, double held)
        : toned_(graphics::colourControls(picture, 0.7, 0, 1.1)), extent_(picture.extent()), held_(held) {
        if (!std::isfinite(held)) return;
        lines_ = graphics::stripes({0, held * 60}, {0, 0, 0, 0.18}, {0, 0, 0, 0}, 3)
                     .transformed(graphics::Affine::rotation(std::numbers::pi / 2));
        const double steps = std::floor(held * 30);
        const double step = std::fmod(std::fabs(steps) < 9e15 ? steps : 0, 97);
        noise_ = graphics::noise().translated((step < 0 ? step + 97 : step) * 13, 0);
    }

    Rect extent() const override { return extent_; }

    PixelBuffer renderArea(const Rect& area) const override {
        // The toned picture once, reaching far enough left for the red fringe.
        const PixelBuffer toned = toned_.render({area.x - kFringe, area.y, area.width + kFringe, area.height});
        const bool worn = std::isfinite(held_);
        // The grain's buffer becomes the answer, each pixel written over the grain it used.
        PixelBuffer out = worn ? noise_.render(area) : PixelBuffer(static_cast<int>(area.width), static_cast<int>(area.height));
        if (out.empty() || toned.empty()) return out;
        // The scan lines run across the picture: one column holds them all.
        const PixelBuffer lines = worn ? lines_.render({area.x, area.y, 1, area.height}) : PixelBuffer();
        const auto& faint = grainBytes();
        // Each byte under the row's scan line, for the shade last seen (rows share few shades).
        std::array<std::uint32_t, 256> shaded{};
        std::uint32_t shadedFor = 256;
        for (int y = 0; y < out.height(); ++y) {
            const std::uint32_t* left = toned.row(y);
            const std::uint32_t* here = left + kFringe;
            std::uint32_t* o = out.row(y);
            if (!worn) {
                for (int x = 0; x < out.width(); ++x)
                    o[x] = Pixel::pack(std::max(Pixel::alpha(left[x]), Pixel::alpha(here[x])), Pixel::red(left[x]),
                                       Pixel::green(here[x]), Pixel::blue(here[x]));
                continue;
            }
            const std::uint32_t shade = 255 - Pixel::alpha(lines.at(0, y));
            if (shade != shadedFor) {
                for (std::uint32_t v = 0; v < 256; ++v) shaded[v] = byteProduct(v, shade);
                shadedFor = shade;
            }
            for (int x = 0; x < out.width(); ++x) {
                const std::uint32_t r = left[x], c = here[x], g = o[x];
                const std::uint32_t a = std::max(Pixel::alpha(r), Pixel::alpha(c));
                const auto grained = [&](std::uint32_t v, std::uint32_t noise) { return shaded[std::min(v + faint[noise], 255u)]; };
                o[x] = Pixel::pack(255 - shade + shaded[a], grained(Pixel::red(r), Pixel::red(g)),
                                   grained(Pixel::green(c), Pixel::green(g)), grained(Pixel::blue(c), Pixel::blue(g)));
            }
        }
        return out;
    }

private:
    Image toned_;
    Image lines_;
    Image noise_;
    Rect extent_;
    double held_;
};

}  // namespace

Image tapeLook(const Image& picture, double held) {
    if (picture.isEmpty()) return picture;
    return Image(std::make_shared<TapeNode>(picture, held));
}

}  // namespace tarvi::Stage
