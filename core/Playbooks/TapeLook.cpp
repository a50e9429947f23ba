#include "core/Playbooks/TapeLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/graphics/ColourFilters.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/ImageNode.h"
#include "platform/graphics/Noise.h"
#include "platform/graphics/PixelPairs.h"
#include "platform/graphics/VectorKernel.h"

namespace tarvi::Stage {
namespace {

using graphics::Image;
using graphics::PixelBuffer;
using graphics::Rect;
namespace Pixel = graphics::Pixel;

constexpr int kFringe = 6;  // how far right the red fringe sits, in pixels
constexpr std::array<std::uint32_t, kFringe> kNothing{};  // what the fringe brings in beyond the picture
constexpr double kNoisePeriod = 97;  // the grain's places, one per 1/30 s, before they repeat
constexpr double kNoiseStride = 13;  // how far the grain moves from one place to the next, in pixels
constexpr int kBandPixels = 1 << 16;  // the toned pixels worked out at a time

// Red and blue share a lane below, as do alpha and green: every step keeps each half within 16
// bits, so no half reaches the other.
using graphics::PixelPairs::kMask;
using graphics::PixelPairs::multiplied;
using graphics::PixelPairs::saturated;

// Each half's noise byte scaled to faint grain (8 %), rounded as point filters round: the same as
// ⌊0.08 · v + ½⌋ for every byte.
std::uint32_t faint(std::uint32_t pair) { return ((pair * 41 + 0x00F800F8u) >> 9) & 0x007F007Fu; }

// One row of the picture split and grained: alpha and red from the pixels to the left (the
// fringe), green and blue from those here, and the faint premultiplied noise of the row's key
// from column `noiseX` on added to the colour where `grain` is all ones (none where it is 0).
// Red and blue share a lane; plain arithmetic, so the loop runs on vectors. Returns whether every
// pixel written is opaque.
TARVI_VECTOR_KERNEL
bool grainRow(const std::uint32_t* left, const std::uint32_t* here, std::uint32_t* out, std::size_t count,
              std::uint32_t key, std::uint32_t noiseX, std::uint32_t grain) {
    std::uint32_t alphas = 0xFF;
    // The noise column counts in 32 bits of its own, so its vector needs no narrowing each step.
    std::uint32_t column = noiseX;
    for (std::size_t i = 0; i < count; ++i, ++column) {
        const std::uint32_t r = left[i], c = here[i];
        const std::uint32_t noise = graphics::Noise::bits(key, column);
        const std::uint32_t noiseAlpha = noise >> 24;
        const std::uint32_t grainRedBlue = faint(graphics::Noise::premultipliedPair(noise & kMask, noiseAlpha)) & grain;
        const std::uint32_t grainGreen = faint(graphics::Noise::premultipliedPair((noise >> 8) & 0xFFu, noiseAlpha)) & grain;
        const std::uint32_t a = std::max(r >> 24, c >> 24);
        const std::uint32_t redBlue = saturated(((r & 0x00FF0000u) | (c & 0xFFu)) + grainRedBlue);
        const std::uint32_t green = std::min(((c >> 8) & 0xFFu) + grainGreen, 255u);
        out[i] = (a << 24) | redBlue | (green << 8);
        alphas &= a;
    }
    return alphas == 0xFF;
}

// A row under a scan line: black of alpha 255 − `shade` laid over each pixel. Opaque pixels stay
// opaque.
TARVI_VECTOR_KERNEL
void shadeRow(std::uint32_t* pixels, std::size_t count, std::uint32_t shade) {
    const std::uint32_t black = (255 - shade) << 24;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        pixels[i] = (multiplied(p & kMask, shade) | (multiplied((p >> 8) & kMask, shade) << 8)) + black;
    }
}

class TapeNode final : public graphics::ComputedNode {
public:
    TapeNode(const Image& picture, double held)
        : toned_(graphics::colourControls(picture, 0.7, 0, 1.1)), extent_(picture.extent()), held_(held) {
        if (!std::isfinite(held)) return;
        lines_ = graphics::stripes({0, held * 60}, {0, 0, 0, 0.18}, {0, 0, 0, 0}, 3)
                     .transformed(graphics::Affine::rotation(std::numbers::pi / 2));
        const double steps = std::floor(held * 30);
        const double step = std::fmod(std::fabs(steps) < 9e15 ? steps : 0, kNoisePeriod);
        noiseShift_ = (step < 0 ? step + kNoisePeriod : step) * kNoiseStride;
    }

    Rect extent() const override { return extent_; }
    // Where the picture is opaque so is the look: the fringe only adds alpha, and the scan
    // lines only darken.
    bool opaqueOver(const Rect& area) const override { return toned_.opaqueOver(area); }

    PixelBuffer renderArea(const Rect& area) const override {
        // Every pixel is written below.
        PixelBuffer out = PixelBuffer::uninitialised(static_cast<int>(area.width), static_cast<int>(area.height));
        if (out.empty()) return out;
        const bool worn = std::isfinite(held_);
        // The scan lines run across the picture: one column holds them all.
        const PixelBuffer lines = worn ? lines_.render({area.x, area.y, 1, area.height}) : PixelBuffer();
        // The toned picture reaches left for the red fringe only as far as the picture goes, so
        // that over the whole picture it is asked for no more than its own extent.
        const double room = area.x - extent_.x;
        const int reach = room >= kFringe ? kFringe : room > 0 ? static_cast<int>(std::ceil(room)) : 0;
        const auto width = static_cast<std::size_t>(out.width());
        // Columns whose fringe would come from left of the picture.
        const std::size_t bare = std::min(width, static_cast<std::size_t>(kFringe - reach));
        const std::uint32_t noiseLeft = graphics::Noise::coordinate(area.x - noiseShift_);
        const std::uint32_t noiseTop = graphics::Noise::coordinate(area.maxY() - 1);
        const std::uint32_t grain = worn ? ~0u : 0u;
        // The toned picture is worked out a band of rows at a time, small enough to stay in the
        // cache between its toning and its use here.
        const int band = std::max(1, kBandPixels / (out.width() + reach));
        bool opaque = true;
        for (int first = 0; first < out.height(); first += band) {
            const int rows = std::min(band, out.height() - first);
            const PixelBuffer toned =
                toned_.render({area.x - reach, area.maxY() - first - rows, area.width + reach, static_cast<double>(rows)});
            for (int row = 0; row < rows; ++row) {
                const int y = first + row;
                const std::uint32_t* here = toned.row(row) + reach;
                std::uint32_t* o = out.row(y);
                const std::uint32_t key = graphics::Noise::rowKey(0, noiseTop - static_cast<std::uint32_t>(y));
                opaque &= grainRow(kNothing.data(), here, o, bare, key, noiseLeft, grain);
                if (bare < width)
                    opaque &= grainRow(here + bare - kFringe, here + bare, o + bare, width - bare, key,
                                       noiseLeft + static_cast<std::uint32_t>(bare), grain);
                const std::uint32_t shade = worn ? 255 - Pixel::alpha(lines.at(0, y)) : 255;
                if (shade < 255) shadeRow(o, width, shade);
            }
        }
        out.setOpaque(opaque);
        return out;
    }

private:
    Image toned_;
    Image lines_;
    double noiseShift_ = 0;
    Rect extent_;
    double held_;
};

}  // namespace

Image tapeLook(const Image& picture, double held) {
    if (picture.isEmpty()) return picture;
    return Image(std::make_shared<TapeNode>(picture, held));
}

}  // namespace tarvi::Stage
