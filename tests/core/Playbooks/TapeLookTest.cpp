#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "core/Playbooks/TapeLook.h"
#include "platform/graphics/Blend.h"
#include "platform/graphics/ColourFilters.h"
#include "platform/graphics/Generators.h"

namespace tarvi::Stage {
namespace {

using graphics::Image;
using graphics::Rect;
namespace Pixel = graphics::Pixel;

const Rect kFrame{0, 0, 96, 40};

// Detail everywhere, and a transparent corner so alpha matters too.
Image frame() {
    const Image detail = graphics::noise(9).cropped({0, 0, 96, 40});
    return graphics::linearGradient({0, 0}, {1, 0.2, 0, 1}, {96, 0}, {0, 0.3, 1, 0.6})
        .cropped({8, 0, 88, 40})
        .composited(graphics::colourMatrix(detail, {}).faded(0.5));
}

// The look built filter by filter, each a pass of its own.
Image tapeByPasses(const Image& picture, double held) {
    const Rect e = picture.extent();
    const Image toned = graphics::colourControls(picture, 0.7, 0, 1.1);
    graphics::ColourMatrix redOnly;
    redOnly.green = {0, 0, 0, 0};
    redOnly.blue = {0, 0, 0, 0};
    graphics::ColourMatrix cyanOnly;
    cyanOnly.red = {0, 0, 0, 0};
    const Image red = graphics::colourMatrix(toned, redOnly).translated(6, 0);
    const Image cyan = graphics::colourMatrix(toned, cyanOnly);
    const Image split = graphics::blend(red, cyan, graphics::BlendMode::maximum).cropped(e);
    if (!std::isfinite(held)) return split;
    const Image lines = graphics::stripes({0, held * 60}, {0, 0, 0, 0.18}, {0, 0, 0, 0}, 3)
                            .transformed(graphics::Affine::rotation(std::numbers::pi / 2))
                            .cropped(e);
    const double step = std::fmod(std::floor(held * 30), 97);
    graphics::ColourMatrix faint;
    faint.red = {0.08, 0, 0, 0};
    faint.green = {0, 0.08, 0, 0};
    faint.blue = {0, 0, 0.08, 0};
    faint.alpha = {0, 0, 0, 0};
    const Image grain = graphics::colourMatrix(graphics::noise().translated(step * 13, 0), faint).cropped(e);
    return lines.composited(graphics::blend(grain, split, graphics::BlendMode::addition)).cropped(e);
}

int largestDifference(const graphics::PixelBuffer& a, const graphics::PixelBuffer& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(int((a.pixels()[i] >> shift) & 0xFF) - int((b.pixels()[i] >> shift) & 0xFF)));
    return largest;
}

TEST(TapeLook, OnePassGivesThePixelsOfTheFiltersOneAfterAnother) {
    const Image picture = frame();
    for (const double held : {0.0, 0.05, 0.37, 1.9, 40.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(held);
        const graphics::PixelBuffer fused = tapeLook(picture, held).render(kFrame);
        const graphics::PixelBuffer passes = tapeByPasses(picture, held).render(kFrame);
        ASSERT_EQ(fused.pixels().size(), passes.pixels().size());
        EXPECT_LE(largestDifference(fused, passes), 1);
        // A part of the frame on its own matches the same part of the whole.
        const Rect part{30, 10, 20, 15};
        EXPECT_EQ(tapeLook(picture, held).render(part).pixels(), tapeLook(picture, held).cropped(part).render(part).pixels());
    }
}

// A picture taller than one band of the toned picture, so the look is put together from several.
TEST(TapeLook, ATallPictureGivesThePixelsOfTheFilters) {
    const Rect tall{0, 0, 40, 2000};
    const Image picture = graphics::noise(3).cropped(tall);
    const graphics::PixelBuffer fused = tapeLook(picture, 0.6).render(tall);
    const graphics::PixelBuffer passes = tapeByPasses(picture, 0.6).render(tall);
    ASSERT_EQ(fused.pixels().size(), passes.pixels().size());
    EXPECT_LE(largestDifference(fused, passes), 1);
}

// Parts starting at the left edge, within the fringe's reach of it and beyond, and parts
// narrower than the fringe, each the same as those pixels of the whole frame.
TEST(TapeLook, APartGivesThosePixelsOfTheWhole) {
    const Image picture = frame();
    for (const double held : {0.37, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(held);
        const Image whole(tapeLook(picture, held).render(kFrame));
        for (const Rect& part : {Rect{0, 0, 20, 40}, Rect{3, 5, 30, 20}, Rect{6, 0, 4, 40}, Rect{2, 10, 3, 3},
                                 Rect{0, 39, 1, 1}, Rect{91, 0, 5, 12}}) {
            SCOPED_TRACE(::testing::Message() << part.x << ", " << part.y << " " << part.width << " × " << part.height);
            EXPECT_LE(largestDifference(tapeLook(picture, held).render(part), whole.render(part)), 1);
        }
    }
}

// What lies under the look may be skipped only where the look is surely opaque.
TEST(TapeLook, IsOpaqueWhereThePictureIsOpaque) {
    graphics::PixelBuffer solid = graphics::noise(2).render(kFrame);
    for (auto& p : solid.pixels()) p |= 0xFF000000u;
    solid.setOpaque(true);
    const Image look = tapeLook(Image(std::move(solid)), 0.37);
    ASSERT_TRUE(look.opaqueOver(kFrame));
    const graphics::PixelBuffer pixels = look.render(kFrame);
    EXPECT_TRUE(pixels.opaque());
    for (const std::uint32_t p : pixels.pixels()) ASSERT_EQ(Pixel::alpha(p), 255u);
    EXPECT_FALSE(tapeLook(frame(), 0.37).opaqueOver(kFrame));
    EXPECT_FALSE(tapeLook(frame(), 0.37).render(kFrame).opaque());
}

TEST(TapeLook, TheEmptyPictureStaysEmpty) { EXPECT_TRUE(tapeLook(Image(), 1).isEmpty()); }

}  // namespace
}  // namespace tarvi::Stage
