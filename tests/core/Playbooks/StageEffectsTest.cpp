/*
 * Checks colour keying and the effect words by rendering small pictures and comparing their
 * pixels. For keying, the tests look first at the colour cube that PlaybookMedia builds for a key
 * colour and at its hue conversion, then at a keyed picture. For effects, apply() is given a word,
 * a picture and a moment, and the result is held against the untouched picture or against a second
 * run.
 */
#include <gtest/gtest.h>

#include "core/Playbooks/Playbook.h"
#include "core/Playbooks/PlaybookMedia.h"
#include "core/Playbooks/StageEffects.h"
#include "platform/graphics/Generators.h"

namespace tarvi::Stage {
namespace {

using graphics::Image;
using graphics::Rect;
namespace Pixel = graphics::Pixel;

// A picture with some detail: a gradient from red to blue across 64 × 32 pixels.
Image sample() {
    return graphics::linearGradient({0, 0}, {1, 0.2, 0, 1}, {64, 0}, {0, 0.3, 1, 1}).cropped({0, 0, 64, 32});
}

// Renders the same 64 × 32 area whatever the picture's extent, so two results can be compared
// pixel by pixel; extents are checked separately.
graphics::PixelBuffer::Words pixelsOf(const Image& image) { return image.render({0, 0, 64, 32}).pixels(); }

// The alpha of the chroma-key cube's cell for the colour (components as indexes 0…31).
float cubeAlpha(const graphics::ColourCube& cube, int r, int g, int b) {
    // Red runs fastest, then green, then blue, with four floats to a cell and alpha last. Pure
    // green (0, 31, 0) is cell 31 × 32 = 992, so its alpha is at 992 × 4 + 3 = 3971.
    return cube.entries[static_cast<std::size_t>(((b * 32 + g) * 32 + r) * 4 + 3)];
}

TEST(StageEffects, TheGreenKeyTakesOutBrightSaturatedGreensOnly) {
    PlaybookMedia media;
    const auto cube = media.cube({0, 1, 0, 1});
    ASSERT_TRUE(cube);
    ASSERT_EQ(cube->dimension, 32);
    ASSERT_EQ(cube->entries.size(), 32u * 32 * 32 * 4);
    EXPECT_EQ(cubeAlpha(*cube, 0, 31, 0), 0);     // pure green
    EXPECT_EQ(cubeAlpha(*cube, 0, 6, 0), 1);      // dark green, brightness 0.19
    EXPECT_EQ(cubeAlpha(*cube, 24, 31, 24), 1);   // pale green, saturation 0.23
    EXPECT_EQ(cubeAlpha(*cube, 31, 0, 0), 1);     // red
    EXPECT_EQ(cubeAlpha(*cube, 20, 20, 20), 1);   // grey
    EXPECT_EQ(media.cube({0, 1, 0, 1}), cube);    // cached
    // Colour is premultiplied by the alpha.
    EXPECT_EQ(cube->entries[(31 * 32 + 0) * 4 + 1], 0);
}

TEST(StageEffects, HueSaturationBrightness) {
    const auto near = [](std::array<double, 3> a, std::array<double, 3> b) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 1e-12) return false;
        return true;
    };
    EXPECT_TRUE(near(PlaybookMedia::hsb(0, 1, 0), {1.0 / 3, 1, 1}));
    // Hue is a fraction of a full turn. Here it comes out as −0.5 / 6 = −1/12 and has to be
    // wrapped round to 11/12. Greys and black have no hue and give 0 without dividing by their
    // zero range.
    EXPECT_TRUE(near(PlaybookMedia::hsb(1, 0, 0.5), {11.0 / 12, 1, 1}));
    EXPECT_TRUE(near(PlaybookMedia::hsb(0.4, 0.4, 0.4), {0, 0, 0.4}));
    EXPECT_TRUE(near(PlaybookMedia::hsb(0, 0, 0), {0, 0, 0}));
}

TEST(StageEffects, KeyingAPictureClearsItsGreen) {
    const Image green = graphics::constantColour({0, 1, 0, 1}).cropped({0, 0, 4, 4});
    const Image keyed = chromaKey(green, {0, 1, 0, 1});
    EXPECT_EQ(Pixel::alpha(keyed.render({0, 0, 1, 1}).at(0, 0)), 0u);
    // Keying clears pixels but does not trim the picture.
    EXPECT_EQ(keyed.extent(), green.extent());
}

TEST(StageEffects, WordsInAnotherCaseOrWithoutTheirColourDoNothing) {
    const auto original = pixelsOf(sample());
    for (const char* word : {"Mono", "BLUR", "tint", "tint:", "tint:red", "sparkle", ""})
        EXPECT_EQ(pixelsOf(apply(word, sample(), 0)), original) << word;
    for (const auto word : Playbook::effects) {
        if (word.starts_with("tint")) continue;
        // Goes through the list of effect words, so a word added there without an effect behind it
        // fails here.
        EXPECT_NE(pixelsOf(apply(word, sample(), 0.5)), original) << word;
    }
    EXPECT_EQ(pixelsOf(apply("tint:#FF8800", sample(), 0)), pixelsOf(apply("tint:FF8800", sample(), 0)));
    EXPECT_NE(pixelsOf(apply("tint:FF8800", sample(), 0)), original);
}

TEST(StageEffects, SpreadingEffectsKeepTheExtentAndEdges) {
    const Image white = graphics::constantColour({1, 1, 1, 1}).cropped({0, 0, 64, 32});
    for (const char* word : {"blur", "glow", "zoom-blur", "pixel", "comic", "vhs", "vignette", "posterize", "mono"})
        EXPECT_EQ(apply(word, white, 0.25).extent(), white.extent()) << word;
    // Edges extended before blurring: the corner stays opaque white.
    const std::uint32_t corner = apply("blur", white, 0).render({0, 0, 1, 1}).at(0, 0);
    EXPECT_EQ(Pixel::alpha(corner), 255u);
    EXPECT_GT(Pixel::red(corner), 250u);
}

TEST(StageEffects, TapeLookRepeatsForTheSameMoment) {
    // The look may depend on nothing but the picture and the moment passed in; otherwise a frame
    // drawn twice would differ.
    EXPECT_EQ(pixelsOf(apply("vhs", sample(), 1.25)), pixelsOf(apply("vhs", sample(), 1.25)));
    EXPECT_NE(pixelsOf(apply("vhs", sample(), 1.25)), pixelsOf(apply("vhs", sample(), 1.30)));
}

}  // namespace
}  // namespace tarvi::Stage
