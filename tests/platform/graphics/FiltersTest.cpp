/*
 * Applies the colour, blur and stylize filters to small pictures whose results can be worked out
 * by hand. Each test fills a PixelBuffer, wraps it in an Image, chains filters on it and only then
 * reads pixels, one at a time through pixelAt or as a region through render. Coordinates given to
 * pixelAt and render are y-up, while PixelBuffer rows run downwards. Single pixels are mostly
 * judged by expectNear, which allows a few byte steps for rounding. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PixelTesting.h"
#include "platform/graphics/Blend.h"
#include "platform/graphics/BlurFilters.h"
#include "platform/graphics/ColourFilters.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/StylizeFilters.h"

namespace tarvi::graphics {
namespace {

using testing::channels;
using testing::filled;
using testing::pixelAt;

// The alpha is 255, so premultiplied and straight components are the same numbers and the expected
// values below can be read as plain colours.
std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return Pixel::pack(255, r, g, b); }

// Checks the four channels separately, so one wrong pixel can report up to four failures. The
// tolerance is an absolute distance in byte steps, and each message prints the whole pixel found.
void expectNear(std::uint32_t got, std::uint32_t expected, int tolerance, const std::string& what) {
    // The components are unsigned, so they become int before the subtraction; 99 − 100 would
    // otherwise wrap to a huge number instead of giving −1.
    const auto diff = [](std::uint32_t a, std::uint32_t b) { return std::abs(int(a) - int(b)); };
    EXPECT_LE(diff(Pixel::alpha(got), Pixel::alpha(expected)), tolerance) << what << ": " << channels(got);
    EXPECT_LE(diff(Pixel::red(got), Pixel::red(expected)), tolerance) << what << ": " << channels(got);
    EXPECT_LE(diff(Pixel::green(got), Pixel::green(expected)), tolerance) << what << ": " << channels(got);
    EXPECT_LE(diff(Pixel::blue(got), Pixel::blue(expected)), tolerance) << what << ": " << channels(got);
}

TEST(ColourFilters, ChangeEachPixelAsTheirRuleSaysAndKeepTheExtent) {
    const Image source(filled(2, 1, rgb(200, 100, 50)));
    // Only the green and blue rows are replaced. Red and alpha keep the matrix's default rows,
    // which must pass them through for 200, 100, 50 to come out as 200, 0, 0.
    ColourMatrix redOnly;
    redOnly.green = {0, 0, 0, 0};
    redOnly.blue = {0, 0, 0, 0};
    // The 2 × 2 × 2 entries are the corners of the colour space, each holding its own position, so
    // interpolating between them returns the input. Red must run fastest, then green, then blue;
    // another order would swap channels.
    auto identityCube = std::make_shared<ColourCube>();
    identityCube->dimension = 2;
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r) identityCube->entries.insert(identityCube->entries.end(), {float(r), float(g), float(b), 1});
    // Brightness 0.1 adds 25.5 to each channel, so 200 becomes 226. Contrast 2 doubles the
    // distance from 127.5: 200 reaches 272.5 and is held at 255, 100 becomes 72.5, and 50 falls
    // below zero and is held at 0. Two posterize levels leave only 0 and 255, so 200 goes up while
    // 100 and 50 go down.
    const std::pair<Image, std::pair<std::uint32_t, const char*>> cases[] = {
        {colourMatrix(source, redOnly), {rgb(200, 0, 0), "matrix"}},
        {colourControls(source, 1, 0.1, 1), {rgb(226, 126, 76), "brightness"}},
        {colourControls(source, 0, 0, 1), {rgb(118, 118, 118), "saturation 0"}},
        {colourControls(source, 1, 0, 2), {rgb(255, 73, 0), "contrast"}},
        {colourCube(source, identityCube), {rgb(200, 100, 50), "identity cube"}},
        {monochrome(source, {1, 0, 0, 1}, 1), {rgb(118, 0, 0), "red monochrome"}},
        {posterize(source, 2), {rgb(255, 0, 0), "posterize 2"}},
        {invert(source), {rgb(55, 155, 205), "invert"}},
        {sepia(source, 0), {rgb(200, 100, 50), "sepia 0"}},
        {mono(source), {rgb(117, 117, 117), "mono"}},
    };
    for (const auto& [image, expected] : cases) {
        EXPECT_EQ(image.extent(), source.extent()) << expected.second;
        expectNear(pixelAt(image, 1, 0), expected.first, 2, expected.second);
    }
}

// Halving every row halves the stored bytes, so red 100 becomes 50. Worked on straight colour, red
// would be about 199, halved to 100, and then only 25 once multiplied by the new alpha of 64.
TEST(ColourFilters, TheColourMatrixWorksOnPremultipliedComponents) {
    const Image half(filled(1, 1, Pixel::pack(128, 100, 60, 20)));
    ColourMatrix fade;
    fade.red = {0.5, 0, 0, 0};
    fade.green = {0, 0.5, 0, 0};
    fade.blue = {0, 0, 0.5, 0};
    fade.alpha = {0, 0, 0, 0.5};
    expectNear(pixelAt(colourMatrix(half, fade), 0, 0), Pixel::pack(64, 50, 30, 10), 1, "fade");
    ColourMatrix grain;
    // With the alpha row cleared the pixel keeps colour 100, 60, 20 at alpha 0. The filter must
    // not limit colour to alpha here, or the addition would have nothing left to add to the grey
    // of 10.
    grain.alpha = {0, 0, 0, 0};
    const Image added = blend(colourMatrix(half, grain), Image(filled(1, 1, rgb(10, 10, 10))), BlendMode::addition);
    expectNear(pixelAt(added, 0, 0), rgb(110, 70, 30), 1, "colour without alpha, added");
}

// Opaque buffers take a fixed-point kernel; one pixel short of opaque sends the whole buffer
// through the float map, so the two can be compared pixel by pixel.
TEST(ColourFilters, TheControlsGiveTheSamePixelsOnOpaqueBuffersAsTheFloatMap) {
    PixelBuffer opaque = noise(3).render({0, 0, 128, 64});
    // Raising alpha to 255 keeps the pixels valid as premultiplied colour, since no component can
    // exceed it.
    for (auto& p : opaque.pixels()) p |= 0xFF000000u;
    PixelBuffer nearly = opaque;
    // Alpha 254 in a single pixel is enough to make this buffer count as not opaque. The other
    // pixels stay identical to those of the opaque copy.
    nearly.at(0, 0) = Pixel::pack(254, 0, 0, 0);
    const Image fast(std::move(opaque)), reference(std::move(nearly));
    struct Case {
        double saturation, brightness, contrast;
    };
    // The cases change saturation, brightness and contrast apart and together. The last one can
    // push channels past both ends of the byte range, so the clamping of the two paths is compared
    // as well.
    for (const Case& c : {Case{0.7, 0, 1.1}, Case{0, 0, 1.1}, Case{1.6, 0, 1}, Case{1, 0.12, 1}, Case{1, -0.18, 1},
                          Case{2, 0.3, 1.5}}) {
        SCOPED_TRACE(::testing::Message() << c.saturation << " " << c.brightness << " " << c.contrast);
        const PixelBuffer a = colourControls(fast, c.saturation, c.brightness, c.contrast).render({0, 0, 128, 64});
        const PixelBuffer b = colourControls(reference, c.saturation, c.brightness, c.contrast).render({0, 0, 128, 64});
        int largest = 0;
        // Starts at 1 because pixel 0 was changed on purpose and differs between the two sources.
        for (std::size_t i = 1; i < a.pixels().size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(int((a.pixels()[i] >> shift) & 0xFF) - int((b.pixels()[i] >> shift) & 0xFF)));
        EXPECT_LE(largest, 1);
    }
    // Mono is the controls without saturation.
    const PixelBuffer grey = mono(fast).render({0, 0, 128, 64});
    EXPECT_TRUE(std::all_of(grey.pixels().begin(), grey.pixels().end(), [](std::uint32_t p) {
        return Pixel::red(p) == Pixel::green(p) && Pixel::green(p) == Pixel::blue(p) && Pixel::alpha(p) == 255;
    }));
}

TEST(ColourFilters, WorkOnStraightColourSoHalfTransparentPixelsKeepTheirAlpha) {
    const Image half(filled(1, 1, Pixel::pack(128, 128, 0, 0)));  // opaque red at half alpha
    // The straight colour is 255, 0, 0, which inverts to 0, 255, 255; multiplied by the unchanged
    // alpha of 128 that is stored as 0, 128, 128.
    expectNear(pixelAt(invert(half), 0, 0), Pixel::pack(128, 0, 128, 128), 1, "invert");
    // Full red turns into about 0.39, 0.35 and 0.27 of full strength, which at alpha 128 is stored
    // as 50, 45 and 35.
    expectNear(pixelAt(sepia(half, 1), 0, 0), Pixel::pack(128, 50, 45, 35), 1, "sepia");
}

TEST(GaussianBlur, OfAClampedPictureKeepsEdgesUndarkenedAndCropsBackToTheExtent) {
    const Image flat(filled(40, 30, rgb(90, 160, 220)));
    for (double sigma : {2.0, 18.0}) {
        // The clamped picture has no edges, so its blur is endless too; the crop is what brings
        // the extent back to 40 × 30.
        const Image blurred = gaussianBlur(flat.clampedToExtent(), sigma).cropped(flat.extent());
        EXPECT_EQ(blurred.extent(), flat.extent());
        for (auto [x, y] : {std::pair{0, 0}, {39, 29}, {20, 15}, {0, 29}})
            expectNear(pixelAt(blurred, x, y), rgb(90, 160, 220), 1, "sigma " + std::to_string(sigma));
    }
    // Without the clamp the transparent surroundings do darken the edge.
    EXPECT_LT(Pixel::alpha(pixelAt(gaussianBlur(flat, 4), 0, 0)), 200u);
    // The blur reaches three sigmas outwards, here 12 pixels on each side: 40 + 24 = 64 wide and
    // 30 + 24 = 54 high.
    EXPECT_EQ(gaussianBlur(flat, 4).extent(), (Rect{-12, -12, 64, 54}));
}

// Measures the blur as a statistic: the blurred row is treated as a distribution over x, whose sum
// must be kept and whose standard deviation must match sigma.
TEST(GaussianBlur, SpreadsAPointWithTheGivenSigma) {
    for (double sigma : {3.0, 18.0}) {
        const int size = 161, middle = 80;
        // A bar 8 pixels wide: its own spread adds (8² − 1) / 12 to the variance.
        PixelBuffer dot(size, 1);
        // The bar covers columns 76 to 83, whose centres run from 76.5 to 83.5, so it is balanced
        // around 80 and the spread can be measured from there.
        for (int x = middle - 4; x < middle + 4; ++x) dot.at(x, 0) = 0xFFFFFFFF;
        const Image line = Image(std::move(dot)).transformed(Affine::scale(1, 1));
        // A bright line along y, clamped up and down so the blur acts along x only.
        const Image tall = line.transformed(Affine::scale(1, 100)).clampedToExtent().cropped({0, 0, double(size), 100});
        const PixelBuffer row = gaussianBlur(tall, sigma).render({0, 50, double(size), 1});
        double total = 0, spread = 0;
        for (int x = 0; x < size; ++x) {
            const double v = Pixel::alpha(row.at(x, 0));
            total += v;
            // The half turns a column index into its pixel centre. Without it the distances would
            // be lopsided around the middle.
            spread += v * (x + 0.5 - middle) * (x + 0.5 - middle);
        }
        // A blur moves brightness without adding any, so the sum stays at eight white pixels,
        // 2040, within 5 percent for rounding and cut tails.
        EXPECT_NEAR(total, 8 * 255, 8 * 255 * 0.05) << sigma;
        // Variances add, so for sigma 3 the expected spread is the root of 9 + 5.25, about 3.77.
        EXPECT_NEAR(std::sqrt(spread / total), std::sqrt(sigma * sigma + 63.0 / 12), sigma * 0.1) << sigma;
    }
}

TEST(Blurs, StreaksAndGlowsKeepFlatPicturesFlat) {
    const Image flat = Image(filled(30, 30, rgb(60, 120, 180))).clampedToExtent();
    const Rect box{0, 0, 30, 30};
    expectNear(pixelAt(zoomBlur(flat, {15, 15}, 40).cropped(box), 2, 2), rgb(60, 120, 180), 1, "zoom");
    expectNear(pixelAt(motionBlur(flat, 10, 0).cropped(box), 0, 0), rgb(60, 120, 180), 1, "motion");
    // A glow on black changes nothing; on colour it lightens.
    expectNear(pixelAt(bloom(Image(filled(9, 9, rgb(0, 0, 0))), 3, 0.9), 4, 4), rgb(0, 0, 0), 1, "bloom black");
    EXPECT_GT(Pixel::red(pixelAt(bloom(flat, 3, 0.9), 4, 4)), 60u);
}

// The flat half of the test checks the edges, the band half checks which way the streaks run.
TEST(Blurs, LongZoomStreaksKeepTheirEdgesAndRunTowardsTheCentre) {
    // Streaks this long are worked out at half size; an odd size leaves a half block at the edge.
    const Image flat = Image(filled(201, 201, rgb(60, 120, 180))).clampedToExtent();
    const Rect box{0, 0, 201, 201};
    for (auto [x, y] : {std::pair{0, 0}, {200, 200}, {100, 100}, {0, 200}})
        expectNear(pixelAt(zoomBlur(flat, {100, 100}, 100).cropped(box), x, y), rgb(60, 120, 180), 1, "flat");
    // A white band along the left edge: it darkens where its pixels look towards the black
    // middle, and black pixels looking towards the centre stay black.
    PixelBuffer band = filled(200, 200, rgb(0, 0, 0));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 20; ++x) band.at(x, y) = rgb(255, 255, 255);
    // The band is not clamped, so reads outside the picture would bring in transparency, which the
    // alpha check below would show.
    const PixelBuffer streaked = zoomBlur(Image(std::move(band)), {100, 100}, 100).render({0, 0, 200, 200});
    // Row 100 is level with the centre, so the streak of this pixel runs straight across. It
    // starts in the white band and ends in black, and must therefore be a mixture, neither nearly
    // black nor nearly white.
    EXPECT_GT(Pixel::red(streaked.at(4, 100)), 30u);
    EXPECT_LT(Pixel::red(streaked.at(4, 100)), 200u);
    EXPECT_EQ(Pixel::red(streaked.at(60, 100)), 0u);
    EXPECT_EQ(Pixel::alpha(streaked.at(60, 100)), 255u);
}

TEST(Blurs, LongMotionStreaksKeepTheirEdgesAndRunAlongTheirDirection) {
    const Image flat = Image(filled(201, 101, rgb(60, 120, 180))).clampedToExtent();
    for (auto [x, y] : {std::pair{0, 0}, {200, 100}, {100, 50}})
        expectNear(pixelAt(motionBlur(flat, 60, 0).cropped({0, 0, 201, 101}), x, y), rgb(60, 120, 180), 1, "flat");
    // A white upright line in the middle spreads 60 pixels either way across, not up or down.
    PixelBuffer line = filled(201, 101, rgb(0, 0, 0));
    // The line covers columns 96 to 103 and rows 40 to 59.
    for (int y = 40; y < 60; ++y)
        for (int x = 96; x < 104; ++x) line.at(x, y) = rgb(255, 255, 255);
    const PixelBuffer streaked = motionBlur(Image(std::move(line)), 60, 0).render({0, 0, 201, 101});
    // Columns 140 and 60 are 37 and 36 pixels from the line's edges, within the reach of 60.
    // Column 170 is 67 away and must stay black, as must row 20, which lies above the line's top.
    EXPECT_GT(Pixel::red(streaked.at(140, 50)), 0u);
    EXPECT_GT(Pixel::red(streaked.at(60, 50)), 0u);
    EXPECT_EQ(Pixel::red(streaked.at(170, 50)), 0u);
    EXPECT_EQ(Pixel::red(streaked.at(100, 20)), 0u);
}

TEST(Blurs, MotionBlurStreaksAlongItsDirectionOnly) {
    PixelBuffer dot(21, 21);
    // The side of 21 is odd, so row 10 is the middle whether counted from the top or from the
    // bottom, and the buffer and picture coordinates agree.
    dot.at(10, 10) = 0xFFFFFFFF;
    const Image streaked = motionBlur(Image(std::move(dot)), 4, 0);
    // Three pixels away is within the radius of 4, so along the direction the dot must show, while
    // the same distance across it must stay clear.
    EXPECT_GT(Pixel::alpha(pixelAt(streaked, 13, 10)), 0u);
    EXPECT_EQ(Pixel::alpha(pixelAt(streaked, 10, 13)), 0u);
}

TEST(Pixellate, FillsEachBlockWithOneColourAndKeepsTheExtent) {
    const Image ramp = linearGradient({0, 0}, {0, 0, 0, 1}, {48, 0}, {1, 1, 1, 1}).cropped({0, 0, 48, 24});
    // Blocks of 24 laid out from (24, 24) have their borders at x = 0, 24 and 48, so this picture
    // holds exactly two whole blocks.
    const Image blocks = pixellate(ramp, {24, 24}, 24);
    EXPECT_EQ(blocks.extent(), ramp.extent());
    const PixelBuffer pixels = blocks.render(ramp.extent());
    EXPECT_EQ(pixels.at(0, 0), pixels.at(23, 23));
    EXPECT_EQ(pixels.at(24, 0), pixels.at(47, 23));
    // Each block is uniform by the checks above; this one rules out a result of one colour
    // throughout, which would pass them too.
    EXPECT_NE(pixels.at(0, 0), pixels.at(24, 0));
}

TEST(Vignette, DarkensTheCornersAndLeavesTheMiddle) {
    // With an odd side the middle of pixel (20, 20) is the exact middle of the picture, where the
    // darkening must be nil.
    const Image flat(filled(41, 41, rgb(200, 200, 200)));
    const Image dark = vignette(flat, 1.2, 2);
    EXPECT_EQ(dark.extent(), flat.extent());
    expectNear(pixelAt(dark, 20, 20), rgb(200, 200, 200), 1, "middle");
    EXPECT_LT(Pixel::red(pixelAt(dark, 0, 0)), 120u);
    // The vignette lowers the colour, not the alpha, so an opaque picture stays opaque in its
    // corners.
    EXPECT_EQ(Pixel::alpha(pixelAt(dark, 0, 0)), 255u);
}

TEST(Comic, InksEdgesAndFlattensColour) {
    PixelBuffer half = filled(20, 10, rgb(230, 230, 230));
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) half.at(x, y) = rgb(20, 20, 20);
    // Clamping repeats the border pixels, so the only step in the picture is the one between
    // columns 9 and 10.
    const Image drawn = comic(Image(std::move(half)).clampedToExtent()).cropped({0, 0, 20, 10});
    // Column 9 is the last light one and touches the step; its red of 230 can only fall below 100
    // through ink. Column 2 is far enough away to keep its light colour.
    EXPECT_LT(Pixel::red(pixelAt(drawn, 9, 5)), 100u) << "edge inked";
    EXPECT_GT(Pixel::red(pixelAt(drawn, 2, 5)), 200u) << "flat light area stays light";
}

}  // namespace
}  // namespace tarvi::graphics
