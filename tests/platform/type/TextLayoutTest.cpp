/*
 * Checks text layout by its measures and by what it paints. Sizes, wrapping and line positions are
 * read from TextLayout itself, while hidden ranges and colour emoji are judged by drawing into a
 * pixel buffer and counting the inked pixels. The results depend on the installed fonts: DejaVu
 * Sans and Quicksand must be there, and Avenir Next must not.
 */
#include <gtest/gtest.h>

#include "platform/graphics/Cairo.h"
#include "platform/type/FontLookup.h"
#include "platform/type/TextLayout.h"

namespace tarvi::type {
namespace {

const Font sans{{"DejaVu Sans"}, 0, 40};

// Draws the layout's fill into a buffer of its size and counts the pixels that are not clear.
int inkedPixels(const TextLayout& layout, bool outline = false) {
    // The layout is drawn at 5, 5, so ten more pixels leave a margin of about five on each side
    // for strokes and overhanging glyphs.
    graphics::PixelBuffer pixels(static_cast<int>(layout.width()) + 10, static_cast<int>(layout.height()) + 10);
    const graphics::CairoSurface surface = graphics::Cairo::surfaceOf(pixels);
    {
        // Lives in its own block so that it is released before the surface is flushed and read.
        const graphics::CairoContext context(cairo_create(surface.get()));
        if (outline) {
            layout.stroke(context.get(), 5, 5, {1, 0, 0, 1}, 4);
        } else {
            layout.fill(context.get(), 5, 5);
        }
    }
    // Cairo may hold drawing back; the flush completes it before the buffer is read directly.
    cairo_surface_flush(surface.get());
    int count = 0;
    for (auto p : pixels.pixels()) count += graphics::Pixel::alpha(p) > 0;
    return count;
}

TEST(FontLookup, FindsInstalledFamiliesWhateverTheCase) {
    EXPECT_TRUE(FontLookup::isInstalled("DejaVu Sans"));
    EXPECT_TRUE(FontLookup::isInstalled("dejavu sans"));
    EXPECT_TRUE(FontLookup::isInstalled("Quicksand"));
    EXPECT_FALSE(FontLookup::isInstalled("Avenir Next"));
    EXPECT_FALSE(FontLookup::isInstalled(""));
}

TEST(FontLookup, MapsTheWeightTraitOntoWeights) {
    // 0.2 gives 487, so a trait is not snapped to the nearest hundred.
    const std::pair<double, int> cases[] = {{-1, 100}, {-0.4, 300}, {0, 400}, {0.2, 487}, {0.4, 700}, {0.56, 800}, {0.9, 900}};
    for (const auto& [trait, weight] : cases) EXPECT_EQ(FontLookup::weightFor(trait), weight) << trait;
}

TEST(TextLayout, SizesArePixelsAndWidthScalesWithTheSize) {
    TextLayout small("Hello world", sans);
    TextLayout large("Hello world", Font{{"DejaVu Sans"}, 0, 80});
    EXPECT_NEAR(large.width(), 2 * small.width(), 1);
    // DejaVu Sans lines are about 1.16 em high.
    EXPECT_NEAR(small.height(), 40 * 1.164, 2);
    EXPECT_EQ(small.lineCount(), 1);
}

TEST(TextLayout, WrapsAtTheWidthAndReportsEachLine) {
    TextLayout layout("one two three four", sans);
    const double natural = layout.width();
    // A little over half the natural width holds "one two" but not the whole text, which gives
    // exactly two lines.
    layout.setWidth(natural / 2 + 20);
    layout.setAlignment(Alignment::centre);
    ASSERT_EQ(layout.lineCount(), 2);
    const auto lines = layout.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GT(lines[1].baseline, lines[0].baseline);
    EXPECT_GT(lines[0].ascent, 20);
    EXPECT_GT(lines[0].descent, 5);
    // The visible part of a wrapped line leaves out the space at the wrap.
    EXPECT_NEAR(lines[0].width - lines[0].trailingWhitespace, TextLayout("one two", sans).width(), 1);
    // The last line ends with the text, so no space is left over at a wrap.
    EXPECT_EQ(lines[1].trailingWhitespace, 0);
    EXPECT_GT(lines[0].x, 0) << "centred";
    // Measured before the multiple is set; the earlier lines are a copy that keeps the old
    // positions.
    const double spacing = lines[1].baseline - lines[0].baseline;
    layout.setLineHeightMultiple(1.5);
    const auto spaced = layout.lines();
    EXPECT_NEAR(spaced[1].baseline - spaced[0].baseline, 1.5 * spacing, 2);
}

TEST(TextLayout, HiddenRangesKeepTheirPlaceButAreNotDrawnInFillOrOutline) {
    TextLayout whole("one two three", sans);
    TextLayout part("one two three", sans);
    EXPECT_GT(inkedPixels(part), 0);
    // The end is exclusive: 7 is the space after "two" and 13 the length of the text, so " three"
    // is hidden.
    part.setHidden({7, 13});
    // An equal width shows that the hidden text still takes part in the layout.
    EXPECT_DOUBLE_EQ(part.width(), whole.width());
    EXPECT_LT(inkedPixels(part), inkedPixels(whole) * 0.7);
    EXPECT_GT(inkedPixels(part), 0);
    EXPECT_LT(inkedPixels(part, true), inkedPixels(whole, true) * 0.7);
}

TEST(TextLayout, ColourEmojiAreFilledButNotOutlined) {
    TextLayout emoji("😂", Font{{"DejaVu Sans"}, 0, 120});
    TextLayout mixed("A😂", Font{{"DejaVu Sans"}, 0, 120});
    EXPECT_GT(inkedPixels(emoji), 1000);
    // A colour glyph is a picture without an outline, so a stroke has nothing to draw.
    EXPECT_EQ(inkedPixels(emoji, true), 0);
    EXPECT_GT(inkedPixels(mixed, true), 0);
}

TEST(TextLayout, ReportsCharactersNoFontCanShow) {
    // DejaVu Sans has no Thai letters, so they must come from a fallback font.
    EXPECT_EQ(TextLayout("สวัสดี 👋 hi", sans).unknownGlyphCount(), 0);
    EXPECT_GT(TextLayout("\U000F0000", sans).unknownGlyphCount(), 0);  // a private-use scalar
}

}  // namespace
}  // namespace tarvi::type
