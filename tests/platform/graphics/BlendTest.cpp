/*
 * Blends pictures a few pixels in size and compares single result pixels with values worked out by
 * hand. Opaque pairs check the formula of each mode, a shifted top checks places where only the
 * bottom exists, and a mask checks the mix of two pictures. In every call the top or picture comes
 * before what lies beneath it. Results that involve rounding may be one level off.
 */
#include <gtest/gtest.h>

#include "PixelTesting.h"
#include "platform/graphics/Blend.h"
#include "platform/graphics/Generators.h"

namespace tarvi::graphics {
namespace {

using testing::channels;
using testing::filled;
using testing::pixelAt;

// At full alpha, premultiplied and plain colour are the same, so the formulas can be checked on
// these values directly.
std::uint32_t grey(std::uint32_t v) { return Pixel::pack(255, v, v, v); }

TEST(Blend, OpaqueModesFollowTheirFormulas) {
    struct Case {
        BlendMode mode;
        std::uint32_t top, bottom, expected;
    };
    // Screen gives 128 + 128 - 128 × 128 / 255, about 192. Addition stops at 255 when the sum is
    // 300. Overlay with a dark bottom doubles the product: 2 × 128 × 64 / 255 is about 64. A
    // middle grey on top leaves softLight's bottom almost as it was.
    const Case cases[] = {
        {BlendMode::multiply, grey(128), grey(128), grey(64)},  // 50 % × 50 % = 25 %
        {BlendMode::screen, grey(128), grey(128), grey(192)},
        {BlendMode::addition, grey(100), grey(100), grey(200)},
        {BlendMode::addition, grey(200), grey(100), grey(255)},
        {BlendMode::overlay, grey(128), grey(64), grey(64)},
        {BlendMode::softLight, grey(128), grey(64), grey(64)},
        {BlendMode::maximum, Pixel::pack(255, 10, 200, 30), Pixel::pack(255, 100, 20, 30), Pixel::pack(255, 100, 200, 30)},
        {BlendMode::sourceOver, grey(10), grey(200), grey(10)},
    };
    for (const Case& c : cases) {
        const Image result = blend(Image(filled(1, 1, c.top)), Image(filled(1, 1, c.bottom)), c.mode);
        const std::uint32_t got = pixelAt(result, 0, 0);
        EXPECT_NEAR(double(Pixel::red(got)), double(Pixel::red(c.expected)), 1) << int(c.mode) << " " << channels(got);
        EXPECT_NEAR(double(Pixel::green(got)), double(Pixel::green(c.expected)), 1) << int(c.mode);
        EXPECT_EQ(Pixel::alpha(got), 255u) << int(c.mode);
    }
}

TEST(Blend, ATransparentTopLeavesTheBottomForEveryMode) {
    for (BlendMode mode : {BlendMode::multiply, BlendMode::screen, BlendMode::overlay, BlendMode::softLight,
                           BlendMode::addition, BlendMode::maximum, BlendMode::sourceOver}) {
        const Image top(filled(1, 1, grey(255)));
        // The top now covers only x from 5 to 6, so pixel 0 has nothing above it. The extent is
        // the union of both pictures, gap included.
        const Image result = blend(top.translated(5, 0), Image(filled(1, 1, grey(90))), mode);
        EXPECT_EQ(pixelAt(result, 0, 0), grey(90)) << int(mode);
        EXPECT_EQ(result.extent(), (Rect{0, 0, 6, 1})) << int(mode);
    }
}

TEST(Blend, BlendsOntoAPaintedTargetMatchTheBlendOnItsOwn) {
    // The blend is drawn straight onto a clear target; over another picture it must first be
    // worked out on its own.
    const Image blended = blend(Image(filled(1, 1, grey(128))), constantColour({0, 0, 0, 0.5}).cropped({0, 0, 1, 1}),
                                BlendMode::multiply);
    const std::uint32_t alone = pixelAt(blended, 0, 0);
    // The blend is opaque because its top is, so none of the white beneath may show through.
    const std::uint32_t over = pixelAt(blended.composited(Image(filled(1, 1, grey(255)))), 0, 0);
    // Alone: alpha 1, colour 0.5·0.5 + … ; over white the result stays what the blend made.
    EXPECT_EQ(channels(alone), channels(over));
}

TEST(Blend, MaskPicksThePictureWhereWhiteAndTheBackgroundWhereBlack) {
    PixelBuffer mask(3, 1);
    mask.at(0, 0) = grey(255);
    mask.at(1, 0) = grey(0);
    mask.at(2, 0) = grey(128);
    const Image picture(filled(3, 1, Pixel::pack(255, 200, 0, 0)));
    const Image background(filled(3, 1, Pixel::pack(255, 0, 0, 100)));
    const Image result = blendWithMask(picture, Image(std::move(mask)), background);
    EXPECT_EQ(pixelAt(result, 0, 0), Pixel::pack(255, 200, 0, 0));
    EXPECT_EQ(pixelAt(result, 1, 0), Pixel::pack(255, 0, 0, 100));
    // 128 / 255 is just over half: red is 200 × 0.502, about 100, and blue is 100 × 0.498, about
    // 50.
    const std::uint32_t half = pixelAt(result, 2, 0);
    EXPECT_NEAR(double(Pixel::red(half)), 100, 1);
    EXPECT_NEAR(double(Pixel::blue(half)), 50, 1);
    // An empty background makes the masked-out part transparent.
    EXPECT_EQ(pixelAt(blendWithMask(picture, Image(filled(3, 1, 0)), Image()), 0, 0), 0u);
}

}  // namespace
}  // namespace tarvi::graphics
