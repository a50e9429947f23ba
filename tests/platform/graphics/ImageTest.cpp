#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <atomic>
#include <thread>

#include "PixelTesting.h"
#include "platform/graphics/BlurFilters.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/Image.h"

namespace tarvi::graphics {
namespace {

using testing::channels;
using testing::filled;
using testing::pixelAt;

constexpr std::uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF;

// 2 × 2: red, green on the top row; blue, white below.
Image quad() {
    PixelBuffer pixels(2, 2);
    pixels.at(0, 0) = red;
    pixels.at(1, 0) = green;
    pixels.at(0, 1) = blue;
    pixels.at(1, 1) = white;
    return Image(std::move(pixels));
}

TEST(Image, PixelsSitWithTheirTopRowAtTheTopOfAYUpExtent) {
    const Image image = quad();
    EXPECT_EQ(image.extent(), (Rect{0, 0, 2, 2}));
    EXPECT_EQ(pixelAt(image, 0, 1), red);
    EXPECT_EQ(pixelAt(image, 1, 1), green);
    EXPECT_EQ(pixelAt(image, 0, 0), blue);
    EXPECT_EQ(pixelAt(image, 1, 0), white);
    EXPECT_EQ(pixelAt(image, 5, 5), 0u) << "outside the extent is transparent";
}

TEST(Image, AChainOfTransformsResamplesOnce) {
    // Scaling up and down again by separate steps must give the original pixels back exactly:
    // a second resampling would smear them.
    const Image back = quad().transformed(Affine::scale(3, 3)).translated(0.37, 0.61).translated(-0.37, -0.61)
                           .transformed(Affine::scale(1.0 / 3, 1.0 / 3));
    const PixelBuffer pixels = back.render({0, 0, 2, 2});
    EXPECT_EQ(channels(pixels.at(0, 0)), channels(red));
    EXPECT_EQ(channels(pixels.at(1, 1)), channels(white));
}

TEST(Image, QuarterTurnMovesCornersCounterClockwise) {
    const Image turned = quad().transformed(Affine::rotation(std::numbers::pi / 2)).translated(2, 0);
    EXPECT_NEAR(turned.extent().x, 0, 1e-9);
    EXPECT_NEAR(turned.extent().width, 2, 1e-9);
    // Red (top left) goes to the bottom left after a counter-clockwise quarter turn.
    EXPECT_EQ(channels(pixelAt(turned, 0, 0)), channels(red));
    EXPECT_EQ(channels(pixelAt(turned, 1, 1)), channels(white));
}

TEST(Image, CropsLimitTheExtentAndFollowLaterMoves) {
    const Image image = quad().cropped({1, 0, 5, 5});
    EXPECT_EQ(image.extent(), (Rect{1, 0, 1, 2}));
    EXPECT_EQ(pixelAt(image, 0, 1), 0u);
    const Image moved = image.translated(10, 20);
    EXPECT_EQ(moved.extent(), (Rect{11, 20, 1, 2}));
    EXPECT_EQ(pixelAt(moved, 11, 21), green);
    // A turn after a crop keeps the crop where it was on the picture.
    const Image turned = image.transformed(Affine::rotation(std::numbers::pi / 2));
    EXPECT_NEAR(turned.extent().x, -2, 1e-9);
    EXPECT_NEAR(turned.extent().y, 1, 1e-9);
    EXPECT_EQ(channels(pixelAt(turned, -2, 1)), channels(green));
    EXPECT_EQ(channels(pixelAt(turned, -1, 1)), channels(white));
    EXPECT_EQ(pixelAt(turned, -1, 0), 0u);
}

TEST(Image, FadeMultipliesAllFourChannelsByTheOpacityHeldInRange) {
    const Image image(filled(1, 1, Pixel::pack(200, 100, 50, 20)));
    const std::pair<double, std::uint32_t> cases[] = {
        {0.5, Pixel::pack(100, 50, 25, 10)},
        {1.5, Pixel::pack(200, 100, 50, 20)},
        {-0.2, 0},
        {NAN, 0},
    };
    for (const auto& [opacity, expected] : cases) {
        const std::uint32_t got = pixelAt(image.faded(opacity), 0, 0);
        for (auto [g, e] : {std::pair{Pixel::alpha(got), Pixel::alpha(expected)}, {Pixel::red(got), Pixel::red(expected)},
                            {Pixel::green(got), Pixel::green(expected)}, {Pixel::blue(got), Pixel::blue(expected)}})
            EXPECT_NEAR(double(g), double(e), 1) << "opacity " << opacity << ": " << channels(got);
    }
    EXPECT_EQ(image.faded(0.3).extent(), image.extent());
}

TEST(Image, ClampingRepeatsTheEdgePixelsWithoutEnd) {
    const Image clamped = quad().clampedToExtent();
    EXPECT_TRUE(clamped.extent().isInfinite());
    EXPECT_EQ(pixelAt(clamped, -50, 70), red);
    EXPECT_EQ(pixelAt(clamped, 40, -3), white);
    // Only the cropped part is repeated when a crop came first.
    const Image rightColumn = quad().cropped({1, 0, 1, 2}).clampedToExtent();
    EXPECT_EQ(pixelAt(rightColumn, -9, 5), green);
}

TEST(Image, CompositingOverKeepsBothExtents) {
    const Image top = constantColour({1, 0, 0, 0.5}).cropped({0, 0, 1, 1});
    const Image bottom(filled(2, 1, blue));
    const Image both = top.composited(bottom);
    EXPECT_EQ(both.extent(), (Rect{0, 0, 2, 1}));
    const std::uint32_t mixed = pixelAt(both, 0, 0);
    EXPECT_EQ(Pixel::alpha(mixed), 255u);
    EXPECT_NEAR(double(Pixel::red(mixed)), 128, 1);
    EXPECT_NEAR(double(Pixel::blue(mixed)), 127, 1);
    EXPECT_EQ(pixelAt(both, 1, 0), blue);
    // Fading the composite fades the whole, not each layer on its own.
    EXPECT_NEAR(double(Pixel::alpha(pixelAt(both.faded(0.5), 0, 0))), 128, 1);
}

TEST(Image, RendersIntoABufferOverWhatItHolds) {
    PixelBuffer target = filled(2, 2, blue);
    constantColour({1, 1, 1, 1}).cropped({1, 1, 1, 1}).renderInto(target, {0, 0, 2, 2});
    EXPECT_EQ(target.at(1, 0), white);
    EXPECT_EQ(target.at(0, 1), blue);
}

TEST(Image, TransformsThatCollapseThePlaneGiveTheEmptyPicture) {
    EXPECT_TRUE(quad().transformed(Affine::scale(0, 1)).isEmpty());
    EXPECT_TRUE(quad().transformed(Affine::translation(NAN, 0)).isEmpty());
    EXPECT_TRUE(Image().render({0, 0, 1, 1}).at(0, 0) == 0u);
}

TEST(Image, OnePictureRendersAlikeOnSeveralThreadsAtOnce) {
    const Image source(filled(64, 64, Pixel::pack(255, 40, 90, 200)));
    const Image frame = gaussianBlur(source.clampedToExtent(), 3)
                            .cropped(source.extent())
                            .transformed(Affine::rotation(0.3))
                            .composited(constantColour({0, 0, 0, 1}))
                            .cropped({0, 0, 80, 80});
    const PixelBuffer expected = frame.render({0, 0, 80, 80});
    std::vector<std::thread> threads;
    std::atomic<int> same = 0;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) same += frame.render({0, 0, 80, 80}).pixels() == expected.pixels();
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(same, 40);
}

}  // namespace
}  // namespace tarvi::graphics
