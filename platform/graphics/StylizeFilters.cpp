/*
 * Builds lazy picture effects: the functions at the end wrap an image in a node, and the node
 * computes pixels when an area is asked of it. Each node renders its input for that area, or a
 * somewhat larger one where it reads neighbours, and works on the resulting buffer. Areas are y-up
 * while buffer rows run from the top, so the centre of row y lies at maxY − y − 0.5. The nodes do
 * not check their parameters; the functions do so first.
 */
#include "platform/graphics/StylizeFilters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/ImageNode.h"
#include "platform/graphics/PointFilterNode.h"
#include "platform/graphics/VectorKernel.h"

namespace tarvi::graphics {
namespace {

// Darkens a row: each colour byte times the keep of its pixel, the row's part less the column's
// (both in 1/65536ths, the keep held within 0…1 and used in 1/256ths); alpha as it was.
TARVI_VECTOR_KERNEL
void darken(std::uint32_t* row, std::int32_t rowKeep, const std::int32_t* across, std::size_t count) {
    for (std::size_t x = 0; x < count; ++x) {
        // A full keep of 65536 becomes 256, which returns a byte unchanged (255·256 >> 8 = 255); a
        // keep of one half becomes 128 and turns 200 into 100. With k at most 256, colour bytes do
        // not grow past the untouched alpha, as premultiplied pixels require.
        const auto k = static_cast<std::uint32_t>(std::clamp(rowKeep - across[x], 0, 65536) >> 8);
        const std::uint32_t p = row[x];
        row[x] = Pixel::pack(Pixel::alpha(p), (Pixel::red(p) * k) >> 8, (Pixel::green(p) * k) >> 8, (Pixel::blue(p) * k) >> 8);
    }
}

// A part of the keep in 1/65536ths. Keeps end held within 0…1, so parts beyond −2…3 darken no
// differently; holding them there keeps the arithmetic within 32 bits.
std::int32_t keepPart(double v) {
    // NaN is tested first because std::clamp would pass it on to lround, which has no defined
    // result for it.
    const double held = std::isnan(v) ? 0.0 : std::clamp(v, -2.0, 3.0);
    return static_cast<std::int32_t>(std::lround(held * 65536));
}

// The block grid is anchored at the centre, not at the requested area, so neighbouring areas
// rendered separately show the same blocks.
class PixellateNode final : public ComputedNode {
public:
    PixellateNode(Image input, Point centre, double scale) : input_(std::move(input)), centre_(centre), scale_(scale) {}
    Rect extent() const override { return input_.extent(); }
    PixelBuffer renderArea(const Rect& area) const override {
        // The blocks that touch the area, whole.
        const double s = scale_;
        // With the centre at 0 and blocks of 10, an area from 13 to 23 reads 10 to 30. Whole
        // blocks are needed because a block's middle can lie outside the area.
        const double left = centre_.x + std::floor((area.x - centre_.x) / s) * s;
        const double bottom = centre_.y + std::floor((area.y - centre_.y) / s) * s;
        const double right = centre_.x + std::ceil((area.maxX() - centre_.x) / s) * s;
        const double top = centre_.y + std::ceil((area.maxY() - centre_.y) / s) * s;
        const Rect blocks = Rect{left, bottom, right - left, top - bottom}.integral();
        const PixelBuffer source = input_.render(blocks);
        PixelBuffer out(static_cast<int>(area.width), static_cast<int>(area.height));
        for (int y = 0; y < out.height(); ++y) {
            const double py = area.maxY() - y - 0.5;
            // For the same grid, a pixel centre at 13.5 falls in block 1, whose middle is 15.
            const double middleY = centre_.y + (std::floor((py - centre_.y) / s) + 0.5) * s;
            // The pixel whose span holds the middle (a middle on a pixel edge takes the pixel above it).
            const int sy = std::clamp(static_cast<int>(std::ceil(blocks.maxY() - middleY)) - 1, 0, source.height() - 1);
            std::uint32_t* o = out.row(y);
            for (int x = 0; x < out.width(); ++x) {
                const double px = area.x + x + 0.5;
                const double middleX = centre_.x + (std::floor((px - centre_.x) / s) + 0.5) * s;
                // The cast rounds down, so a middle on a pixel edge takes the pixel to its right;
                // the clamp keeps rounding noise from indexing outside the buffer.
                const int sx = std::clamp(static_cast<int>(middleX - blocks.x), 0, source.width() - 1);
                o[x] = source.at(sx, sy);
            }
        }
        return out;
    }

private:
    Image input_;
    Point centre_;
    double scale_;
};

class VignetteNode final : public ComputedNode {
public:
    VignetteNode(Image input, double intensity, double radius)
        : input_(std::move(input)), intensity_(intensity), radius_(radius) {}
    Rect extent() const override { return input_.extent(); }
    bool opaqueOver(const Rect& area) const override { return input_.opaqueOver(area); }
    PixelBuffer renderArea(const Rect& area) const override {
        PixelBuffer pixels = input_.render(area);
        const Rect whole = input_.extent();
        // Distances are measured against the whole extent, not the area, so separately rendered
        // parts match. The corners lie at distance 1, and the floor of 1 prevents division by
        // zero.
        const double halfDiagonal = std::max(std::hypot(whole.width, whole.height) / 2, 1.0);
        // The darkening grows with the squared distance from the middle: a part from the column,
        // worked out once, and one from the row.
        const double strength = 0.5 * intensity_ * (radius_ / 2) * (radius_ / 2);
        std::vector<std::int32_t> across(static_cast<std::size_t>(pixels.width()));
        for (int x = 0; x < pixels.width(); ++x) {
            const double dx = (area.x + x + 0.5 - whole.midX()) / halfDiagonal;
            across[static_cast<std::size_t>(x)] = keepPart(strength * dx * dx);
        }
        for (int y = 0; y < pixels.height(); ++y) {
            const double dy = (area.maxY() - y - 0.5 - whole.midY()) / halfDiagonal;
            darken(pixels.row(y), keepPart(1 - strength * dy * dy), across.data(), across.size());
        }
        // Alpha is kept, so an opaque picture stays opaque.
        return pixels;
    }

private:
    Image input_;
    double intensity_;
    double radius_;
};

class ComicNode final : public ComputedNode {
public:
    explicit ComicNode(Image input) : input_(std::move(input)) {}
    Rect extent() const override { return input_.extent(); }
    PixelBuffer renderArea(const Rect& area) const override {
        // The extra pixel on each side gives edge pixels their neighbours; output (0, 0) is
        // therefore source (1, 1).
        const PixelBuffer source = input_.render(area.insetBy(-1, -1));
        PixelBuffer out(static_cast<int>(area.width), static_cast<int>(area.height));
        const auto grey = [&source](int x, int y) {
            const std::uint32_t p = source.at(x, y);
            // The weights add up to 256, so opaque white gives exactly 1.
            return (54 * Pixel::red(p) + 183 * Pixel::green(p) + 19 * Pixel::blue(p)) / 256.0 / 255.0;
        };
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                const int sx = x + 1, sy = y + 1;
                // Sobel differences: right minus left here, lower row minus upper row below, with
                // the nearest neighbours counted twice.
                const double gx = grey(sx + 1, sy - 1) + 2 * grey(sx + 1, sy) + grey(sx + 1, sy + 1) -
                                  grey(sx - 1, sy - 1) - 2 * grey(sx - 1, sy) - grey(sx - 1, sy + 1);
                const double gy = grey(sx - 1, sy + 1) + 2 * grey(sx, sy + 1) + grey(sx + 1, sy + 1) -
                                  grey(sx - 1, sy - 1) - 2 * grey(sx, sy - 1) - grey(sx + 1, sy - 1);
                // Gradients up to 0.25 draw no line and those from 0.5 draw full black. A vertical
                // edge with a grey step of 0.1 has gradient 0.4, so ink is 0.6 and k is 102.
                const double ink = std::clamp((std::hypot(gx, gy) - 0.25) * 4, 0.0, 1.0);
                out.at(x, y) = source.at(sx, sy);
                const auto k = static_cast<std::uint32_t>((1 - ink) * 256);
                const std::uint32_t p = out.at(x, y);
                out.at(x, y) = Pixel::pack(Pixel::alpha(p), (Pixel::red(p) * k) >> 8, (Pixel::green(p) * k) >> 8,
                                           (Pixel::blue(p) * k) >> 8);
            }
        }
        // Flat colour: few levels, a little more saturated.
        PointFilterNode::apply(out, [](Colour4& c) {
            const float g = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            // Rounds to the five levels 0, ¼, ½, ¾ and 1. With grey 0.5, a channel of 0.6 is
            // pushed to 0.63 and lands on ¾; without the push it would land on ½. The grey is
            // taken beforehand, as this loop overwrites the channels.
            for (float* v : {&c.r, &c.g, &c.b}) *v = std::round(std::clamp(g + (*v - g) * 1.3f, 0.0f, 1.0f) * 4) / 4;
        });
        return out;
    }

private:
    Image input_;
};

}  // namespace

Image pixellate(const Image& image, Point centre, double scale) {
    // Written as a negation so that a NaN scale is refused too.
    if (!(scale >= 1) || !std::isfinite(scale) || !std::isfinite(centre.x) || !std::isfinite(centre.y) ||
        image.isEmpty())
        return image;
    return Image(std::make_shared<PixellateNode>(image, centre, scale));
}

Image vignette(const Image& image, double intensity, double radius) {
    // An infinite extent has no meaningful middle or corners to measure the darkening from.
    if (!std::isfinite(intensity) || !std::isfinite(radius) || image.isEmpty() || image.extent().isInfinite())
        return image;
    return Image(std::make_shared<VignetteNode>(image, intensity, radius));
}

Image comic(const Image& image) {
    if (image.isEmpty()) return image;
    return Image(std::make_shared<ComicNode>(image));
}

}  // namespace tarvi::graphics
