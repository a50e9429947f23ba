#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <atomic>
#include <thread>

#include "PixelTesting.h"
#include "platform/graphics/BlurFilters.h"
#include "platform/graphics/ColourFilters.h"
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

// A detailed opaque picture, marked opaque as decoded frames are.
Image opaqueDetail(int width, int height) {
    PixelBuffer pixels = noise(3).render({0, 0, double(width), double(height)});
    for (auto& p : pixels.pixels()) p |= 0xFF000000u;
    pixels.setOpaque(true);
    return Image(std::move(pixels));
}

TEST(Image, KnowsWhereAPictureIsSurelyOpaque) {
    const Image picture = opaqueDetail(20, 10);
    const Rect inside{2, 2, 10, 5};
    struct Case {
        const char* what;
        Image image;
        Rect area;
        bool opaque;
    };
    const Case cases[] = {
        {"inside", picture, inside, true},
        {"reaching past the edge", picture, {15, 2, 10, 5}, false},
        {"faded", picture.faded(0.99), inside, false},
        {"moved by whole pixels", picture.translated(3, -1), {3, -1, 20, 10}, true},
        {"moved by half a pixel, up to the edge", picture.translated(0.5, 0), {0.5, 0, 20, 10}, false},
        {"scaled up and turned, well inside", picture.transformed(Affine::rotation(0.02).after(Affine::scale(2, 2))), {10, 6, 10, 4}, true},
        {"cropped smaller than the area", picture.cropped({0, 0, 5, 5}), inside, false},
        {"clamped, far outside", picture.clampedToExtent(), {-50, 40, 30, 30}, true},
        {"over an opaque bottom", constantColour({1, 0, 0, 0.5}).composited(picture), inside, true},
        {"filtered keeping alpha", mono(picture), inside, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.image.opaqueOver(c.area), c.opaque) << c.what;
    PixelBuffer holed = picture.render(picture.extent());
    holed.at(4, 4) = 0;
    holed.setOpaque(false);
    EXPECT_FALSE(Image(std::move(holed)).opaqueOver(inside)) << "a buffer not marked opaque";
}

TEST(Image, AnOpaqueTopHidesTheBottomAndATranslucentOneDoesNot) {
    const Image top = opaqueDetail(40, 40).transformed(Affine::rotation(0.05).after(Affine::scale(1.3, 1.3)));
    const Image bottom(filled(60, 60, red));
    const Rect area{10, 10, 20, 20};
    EXPECT_EQ(top.composited(bottom).render(area).pixels(), top.render(area).pixels());
    const PixelBuffer seeThrough = top.faded(0.5).composited(bottom).render(area);
    EXPECT_NEAR(double(Pixel::red(seeThrough.at(3, 3))), 0.5 * Pixel::red(top.render(area).at(3, 3)) + 127.5, 1.5);
}

TEST(Image, RenderingAPartEqualsCuttingItFromTheWhole) {
    const Image detail = opaqueDetail(30, 20);
    const Image pictures[] = {detail, detail.translated(4, -3), mono(detail).translated(-2, 5),
                              mono(detail).translated(0.5, 0)};
    for (const Image& picture : pictures) {
        const Rect whole = picture.extent().integral().insetBy(-2, -2);
        const PixelBuffer all = picture.render(whole);
        for (const Rect& part : {Rect{whole.x + 3, whole.y + 4, 10, 6}, Rect{whole.x, whole.y, 8, whole.height}}) {
            const PixelBuffer cut = picture.render(part);
            for (int y = 0; y < cut.height(); ++y)
                for (int x = 0; x < cut.width(); ++x) {
                    const int wx = x + int(part.x - whole.x), wy = y + int(whole.maxY() - part.maxY());
                    ASSERT_EQ(cut.at(x, y), all.at(wx, wy)) << x << "," << y;
                }
        }
    }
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
