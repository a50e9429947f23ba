#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PixelTesting.h"
#include "platform/graphics/Blend.h"
#include "platform/graphics/BlurFilters.h"
#include "platform/graphics/ColourFilters.h"
#include "platform/graphics/StylizeFilters.h"

// Every filter over pictures of every width remainder of its kernels' vector steps, odd heights,
// and regions cropped at the picture's right and bottom edges. The filters write only into
// buffers they make themselves (frames, halved frames, float planes, row sums), so what finds a
// write past one of them is AddressSanitizer, which instruments these loops, vector ones
// included: this table is meant for the sanitizer build (scripts/test --sanitize), where a
// kernel running one pixel past its buffer fails it.
//
// In every build it checks that a filter writes every pixel it owns: the pictures are of one
// colour and every filter keeps such a picture flat, so every pixel of a region must be the
// filter's one colour. A pixel left unwritten holds what the memory held before: zeros of fresh
// pages, or the other colour's result from the run before.

namespace tarvi::graphics {
namespace {

using testing::channels;
using testing::filled;

std::vector<int> pictureWidths() {
    std::vector<int> widths{1, 2, 3};
    for (int width = 64; width <= 127; ++width) widths.push_back(width);
    widths.insert(widths.end(), {1000, 1078, 1080, 1912});
    return widths;
}

// The filters, each given a flat picture with the extent (0, 0, width, height). Those that look
// beyond a pixel's own position see the picture's edges repeated, as the renderer gives them, so
// that they keep it flat up to its edges.
struct Filter {
    const char* name;
    std::function<Image(const Image& picture)> apply;
};

std::vector<Filter> filters() {
    const Image grey(filled(1, 1, Pixel::pack(255, 150, 150, 150)));
    const auto under = [](const Image& picture) {
        return Image(filled(int(picture.extent().width), int(picture.extent().height), Pixel::pack(200, 30, 120, 180)));
    };
    auto cube = std::make_shared<ColourCube>();
    cube->dimension = 3;
    for (int b = 0; b < 3; ++b)
        for (int g = 0; g < 3; ++g)
            for (int r = 0; r < 3; ++r) cube->entries.insert(cube->entries.end(), {g / 2.0f, b / 2.0f, r / 2.0f, 1});
    std::vector<Filter> all{
        // Sigmas drawn at full, half and quarter size (the quarter halved by the kernel).
        {"gaussian 2", [](const Image& p) { return gaussianBlur(p.clampedToExtent(), 2); }},
        {"gaussian 10", [](const Image& p) { return gaussianBlur(p.clampedToExtent(), 10); }},
        {"gaussian 20", [](const Image& p) { return gaussianBlur(p.clampedToExtent(), 20); }},
        {"bloom", [](const Image& p) { return bloom(p.clampedToExtent(), 3, 0.6); }},
        // Short streaks at full size, long ones over a halved picture.
        {"zoom short", [](const Image& p) { return zoomBlur(p.clampedToExtent(), {p.extent().midX(), 0}, 2); }},
        {"zoom long", [](const Image& p) { return zoomBlur(p.clampedToExtent(), {p.extent().midX(), 0}, 60); }},
        {"motion short", [](const Image& p) { return motionBlur(p.clampedToExtent(), 5, 0.3); }},
        {"motion long", [](const Image& p) { return motionBlur(p.clampedToExtent(), 30, 2); }},
        {"colour matrix",
         [](const Image& p) {
             return colourMatrix(p, {{0.5, 0.2, 0, 0}, {0, 1, 0.1, 0}, {0, 0, 0.8, 0}, {0, 0, 0, 1}, {0.1, 0, 0, 0}});
         }},
        {"colour controls", [](const Image& p) { return colourControls(p, 1.3, 0.1, 1.2); }},
        {"colour cube", [cube](const Image& p) { return colourCube(p, cube); }},
        {"monochrome", [](const Image& p) { return monochrome(p, {0.9, 0.6, 0.3, 1}, 0.7); }},
        {"posterize", [](const Image& p) { return posterize(p, 4); }},
        {"invert", [](const Image& p) { return invert(p); }},
        {"sepia", [](const Image& p) { return sepia(p, 0.7); }},
        {"mono", [](const Image& p) { return mono(p); }},
        {"pixellate", [](const Image& p) { return pixellate(p.clampedToExtent(), {p.extent().midX(), 1}, 7); }},
        // Too faint to darken, so that it keeps the picture flat; its loop still runs over every pixel.
        {"vignette", [](const Image& p) { return vignette(p, 0, 0); }},
        {"comic", [](const Image& p) { return comic(p.clampedToExtent()); }},
        {"mask blend", [grey, under](const Image& p) { return blendWithMask(p, grey.clampedToExtent(), under(p)); }},
    };
    for (const BlendMode mode : {BlendMode::sourceOver, BlendMode::multiply, BlendMode::screen, BlendMode::overlay,
                                 BlendMode::softLight, BlendMode::addition, BlendMode::maximum})
        all.push_back({"blend", [under, mode](const Image& p) { return blend(p, under(p), mode); }});
    return all;
}

// The whole picture, a strip at its right edge and a corner at its right and bottom edges (the
// y-up space's bottom is y = 0), of odd and even widths alike.
std::vector<Rect> regions(int width, int height) {
    const double w = width, h = height;
    const double right = w - std::max(1, width * 2 / 3), corner = w - std::max(1, (width + 1) / 2);
    return {{0, 0, w, h}, {right, 0, w - right, h}, {corner, 0, w - corner, double((height + 1) / 2)}};
}

TEST(FilterRoom, EveryFilterWritesEachPixelOfEveryRegionAndNothingBeyond) {
    // Opaque pictures take the kernels' opaque paths, translucent ones the general paths.
    const std::uint32_t colours[] = {Pixel::pack(255, 200, 90, 40), Pixel::pack(160, 20, 140, 60)};
    const std::vector<int> heights{17, 9, 1};
    const std::vector<int> widths = pictureWidths();
    for (const Filter& filter : filters()) {
        SCOPED_TRACE(filter.name);
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const int width = widths[i], height = heights[i % heights.size()];
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
            for (const std::uint32_t colour : colours) {
                const Image filtered = filter.apply(Image(filled(width, height, colour)));
                // The filter's colour, from a region apart from the ones looked at.
                const std::uint32_t expected = filtered.render({0, 0, 1, 1}).at(0, 0);
                for (const Rect& region : regions(width, height)) {
                    const PixelBuffer pixels = filtered.render(region);
                    ASSERT_EQ(pixels.width(), int(region.width));
                    ASSERT_EQ(pixels.height(), int(region.height));
                    for (int y = 0; y < pixels.height(); ++y)
                        for (int x = 0; x < pixels.width(); ++x)
                            ASSERT_EQ(pixels.at(x, y), expected)
                                << "pixel " << x << ", " << y << " of the region from " << region.x << ", " << region.y
                                << ": " << channels(pixels.at(x, y)) << ", the rest " << channels(expected);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarvi::graphics
