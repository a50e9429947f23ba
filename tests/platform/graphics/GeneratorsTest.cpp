/*
 * Checks the pictures that are computed rather than loaded: constant colour, gradients, stripes,
 * noise and rounded rectangles. Each is built from its parameters and read through pixelAt or
 * render in y-up coordinates, negative ones included where the picture has no edges. The noise
 * tests go further than single pixels: they check that a pixel depends on seed and position alone,
 * and that its statistics show no pattern.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PixelTesting.h"
#include "platform/graphics/Generators.h"

namespace tarvi::graphics {
namespace {

using testing::channels;
using testing::pixelAt;

TEST(Generators, ConstantColourIsEndlessAndPremultiplied) {
    const Image colour = constantColour({1, 0, 0, 0.5});
    EXPECT_TRUE(colour.extent().isInfinite());
    // Red 1 at opacity 0.5 is stored multiplied, 127.5 rounded to 128, the same as the alpha.
    EXPECT_EQ(channels(pixelAt(colour, -1000, 5000)), channels(Pixel::pack(128, 128, 0, 0)));
}

TEST(Generators, LinearGradientRunsBetweenItsPointsAndHoldsItsEnds) {
    // Runs downwards, from white at y = 100 to black at y = 0. The points at 150 and −50 lie
    // beyond the ends and must hold the end colours.
    const Image gradient = linearGradient({0, 100}, {1, 1, 1, 1}, {0, 0}, {0, 0, 0, 1});
    EXPECT_EQ(Pixel::red(pixelAt(gradient, 0, 150)), 255u);
    EXPECT_EQ(Pixel::red(pixelAt(gradient, 0, -50)), 0u);
    // A pixel starting at 49.5 has its centre at 50, halfway, hence 127.5. The column must not
    // matter, as the gradient runs along y.
    EXPECT_NEAR(double(Pixel::red(pixelAt(gradient, 7, 49.5))), 128, 2);
}

TEST(Generators, StripesAlternateFromTheCentre) {
    // The first colour starts at the centre: columns 10 to 12 are black, 13 to 15 white, and 7 to
    // 9 white on the other side.
    const Image lines = stripes({10, 0}, {0, 0, 0, 1}, {1, 1, 1, 1}, 3);
    EXPECT_EQ(Pixel::red(pixelAt(lines, 10, 0)), 0u);
    EXPECT_EQ(Pixel::red(pixelAt(lines, 12, 99)), 0u);
    EXPECT_EQ(Pixel::red(pixelAt(lines, 13, 0)), 255u);
    EXPECT_EQ(Pixel::red(pixelAt(lines, 7, 0)), 255u);
}

TEST(Generators, TurnedStripesRunAcross) {
    // A quarter turn makes scan lines: rows 3 high, black from y = 0 upwards, then clear.
    const Image lines = stripes({0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}, 3).transformed(Affine::rotation(std::numbers::pi / 2));
    const PixelBuffer pixels = lines.render({0, 0, 4, 12});
    for (int row = 0; row < 12; ++row) {
        const int y = 11 - row;  // rows run downwards
        const bool black = (y / 3) % 2 == 0;
        // Both stripe colours are black and differ only in opacity, so alpha is what tells them
        // apart.
        EXPECT_EQ(Pixel::alpha(pixels.at(2, row)), black ? 255u : 0u) << "y " << y;
    }
}

TEST(Generators, NoiseIsTheSameForTheSameSeedAndVariesAcrossPixels) {
    const PixelBuffer a = noise(7).render({-5, -5, 16, 16});
    const PixelBuffer b = noise(7).render({-5, -5, 16, 16});
    EXPECT_EQ(a.pixels(), b.pixels());
    EXPECT_NE(a.pixels(), noise(8).render({-5, -5, 16, 16}).pixels());
    int distinct = 0;
    // Counts the neighbours in storage order that differ. 256 pixels make 255 pairs, so more than
    // 200 must change, with room for chance repeats.
    for (std::size_t i = 1; i < a.pixels().size(); ++i) distinct += a.pixels()[i] != a.pixels()[i - 1];
    EXPECT_GT(distinct, 200);
    for (std::uint32_t p : a.pixels()) ASSERT_LE(Pixel::red(p), Pixel::alpha(p)) << "premultiplied";
}

// Each pixel's noise belongs to the pixel, wherever the region asked for starts, on either side
// of the origin and far out, where the noise repeats every 2³² pixels.
TEST(Generators, NoiseOfAPartIsThatPartOfTheWhole) {
    const PixelBuffer whole = noise(4).render({-40, -30, 80, 60});
    // The parts lie across the origin, at a corner and on the top row. The whole picture starts at
    // x = −40 with its top at y = 30, so the part from (5, −3), whose top is y = 4, is found 45
    // columns in and 26 rows down.
    for (const Rect& part : {Rect{-40, -30, 10, 10}, Rect{5, -3, 21, 7}, Rect{-1, 29, 3, 1}}) {
        const PixelBuffer pixels = noise(4).render(part);
        for (int row = 0; row < pixels.height(); ++row)
            for (int column = 0; column < pixels.width(); ++column)
                ASSERT_EQ(pixels.at(column, row), whole.at(column + int(part.x + 40), row + int(30 - part.maxY())))
                    << part.x << ", " << part.y << ": " << column << ", " << row;
    }
    EXPECT_EQ(noise(4).render({4294967296.0 + 5, -3, 21, 7}).pixels(), noise(4).render({5, -3, 21, 7}).pixels());
}

// Grain must not show lines or blotches: alpha spreads evenly over the bytes, and neither the
// neighbour to the right nor the one above tells anything about a pixel.
TEST(Generators, NoiseHasNoPatternAlongRowsOrColumns) {
    const PixelBuffer pixels = noise(11).render({-50, -50, 100, 100});
    const auto alphaAt = [&pixels](int x, int y) { return double(Pixel::alpha(pixels.at(x, y))); };
    double sum = 0, squares = 0, across = 0, down = 0;
    // Stops at 99 of 100 so that the neighbours at x + 1 and y + 1 are still inside the buffer.
    for (int y = 0; y < 99; ++y)
        for (int x = 0; x < 99; ++x) {
            // 127.5 is the mean of the bytes 0 to 255. Taking it off lets products of unrelated
            // neighbours cancel out.
            const double v = alphaAt(x, y) - 127.5;
            sum += v;
            squares += v * v;
            across += v * (alphaAt(x + 1, y) - 127.5);
            down += v * (alphaAt(x, y + 1) - 127.5);
        }
    const double count = 99.0 * 99.0;
    EXPECT_NEAR(sum / count, 0, 4);
    EXPECT_NEAR(squares / count, 255.0 * 257.0 / 12.0, 300);  // the variance of evenly spread bytes
    // The ratio is close to the correlation of neighbours: 1 for equal ones, about 0 for unrelated
    // ones. With 9801 pairs chance alone gives around 0.01, well below the limit.
    EXPECT_LT(std::abs(across / squares), 0.05);
    EXPECT_LT(std::abs(down / squares), 0.05);
}

TEST(Generators, RoundedRectanglesCutTheirCornersFilledOrStroked) {
    const Rgba white{1, 1, 1, 1};
    const Image filled = roundedRectangle({0, 0, 100, 60}, 20, white);
    EXPECT_EQ(filled.extent(), (Rect{0, 0, 100, 60}));
    // The centre of this pixel is about 27.6 from the arc's centre at (20, 20), outside the radius
    // of 20.
    EXPECT_EQ(Pixel::alpha(pixelAt(filled, 0, 0)), 0u);
    EXPECT_EQ(Pixel::alpha(pixelAt(filled, 50, 30)), 255u);
    EXPECT_EQ(Pixel::alpha(pixelAt(filled, 50, 0)), 255u);
    const Image ring = roundedRectangleStroke({0, 0, 100, 100}, 46, 12, white);
    // The stroke is centred on the outline, so half of its 12 lies outside: the extent grows by 6
    // on each side, from 100 to 112.
    EXPECT_EQ(ring.extent(), (Rect{-6, -6, 112, 112}));
    EXPECT_EQ(Pixel::alpha(pixelAt(ring, 50, 50)), 0u);
    EXPECT_EQ(Pixel::alpha(pixelAt(ring, 50, 0)), 255u);
    // A rectangle without width gives the empty picture.
    EXPECT_TRUE(roundedRectangle({0, 0, 0, 10}, 2, white).isEmpty());
}

}  // namespace
}  // namespace tarvi::graphics
