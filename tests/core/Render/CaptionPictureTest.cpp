/*
 * Checks the drawing of one caption picture from a request: its size, wrapping, colours, hidden
 * words, emoji and the inputs it refuses. request() fills in a small default request that a test
 * then changes, and pixelsOf() draws it and hands back the pixels. Since letter shapes depend on
 * the fonts, the tests count pixels of a colour or pixels with any ink, often in one half of the
 * picture, and compare sizes. One test only writes preview images for a person to look at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/Render/CaptionPicture.h"
#include "core/Render/CaptionText.h"
#include "core/Render/Fonts.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/Png.h"
#include "platform/type/TextLayout.h"
#include "support/RunTarvi.h"

namespace tarvi {
namespace {

namespace Pixel = graphics::Pixel;

CaptionPicture::Request request(std::string text, CaptionStyle style = {}) {
    return {.text = std::move(text), .style = std::move(style), .fonts = "", .scale = 0.5, .width = 500};
}

graphics::PixelBuffer pixelsOf(const CaptionPicture::Request& r) {
    const auto picture = CaptionPicture::draw(r);
    EXPECT_TRUE(picture);
    // The expectation above records a failure but does not stop, so the missing picture must not
    // be read below.
    if (!picture) return {};
    EXPECT_EQ(picture->extent().x, 0);
    EXPECT_EQ(picture->extent().y, 0);
    // The extent starts at 0, 0, so a pixel's column and row are also its place in the picture.
    return picture->render(picture->extent());
}

// Pixels of about this straight colour (fully or nearly opaque), within the columns.
int pixelsOfColour(const graphics::PixelBuffer& pixels, std::uint32_t r, std::uint32_t g, std::uint32_t b, int from = 0,
                   int to = -1) {
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = from; x < (to < 0 ? pixels.width() : to); ++x) {
            const std::uint32_t p = pixels.at(x, y);
            // The tolerance is added to either side and not subtracted, because these numbers are
            // unsigned and a difference below zero would wrap round to a huge one.
            const auto near = [](std::uint32_t a, std::uint32_t e) { return a + 12 >= e && a <= e + 12; };
            // Stored colours are multiplied by their alpha, so only nearly opaque pixels can be
            // compared with a straight colour. Soft letter edges are left out.
            count += Pixel::alpha(p) > 240 && near(Pixel::red(p), r) && near(Pixel::green(p), g) && near(Pixel::blue(p), b);
        }
    return count;
}

// Counts any pixel that is not fully clear, whatever its colour, so outlines and soft edges count
// as well as the fill.
int inked(const graphics::PixelBuffer& pixels, int from, int to) {
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = from; x < to; ++x) count += Pixel::alpha(pixels.at(x, y)) > 0;
    return count;
}

CaptionStyle preset(const CaptionStyle& style) { return style.over(CaptionStyle::pop()); }

TEST(CaptionPicture, AShortTextTakesTheFullWidthAndWrappedTextIsBalanced) {
    // Defaults: size 84 × scale 0.5 = 42 points, padding 19.
    const auto shortText = pixelsOf(request("hi"));
    EXPECT_EQ(shortText.width(), 2 * 19 + 500);
    EXPECT_EQ(pixelsOf(request("hello there")).width(), 538);
    const auto wrapped = pixelsOf(request("the quick brown fox jumps over the lazy dog and on"));
    // Balancing evens out the lines, so the longest is shorter than the full 500 and the picture
    // shrinks to fit it.
    EXPECT_LT(wrapped.width(), 538);
    // A picture's height is its lines plus 19 of padding above and below. Two pictures of one line
    // hold the padding twice, so taking 2 × 19 off gives the height of one picture with two lines,
    // and the 10 allows for rounding and line spacing.
    EXPECT_GT(wrapped.height(), 2 * shortText.height() - 2 * 19 - 10);
    EXPECT_EQ(pixelsOfColour(shortText, 255, 255, 255) > 0, true) << "white fill by default";
}

TEST(CaptionPicture, StressedWordsTakeTheStressColourAndBadIndexesAreIgnored) {
    auto r = request("one two three");
    // The indexes count words from 0, so only "one" is stressed, and it lies in the left half. The
    // other two name no word of the text.
    r.stress = {0, 7, -1};
    const auto pixels = pixelsOf(r);
    EXPECT_GT(pixelsOfColour(pixels, 0xFF, 0xD6, 0x0A, 0, pixels.width() / 2), 50);
    EXPECT_EQ(pixelsOfColour(pixels, 0xFF, 0xD6, 0x0A, pixels.width() / 2), 0);
    EXPECT_EQ(pixelsOfColour(pixelsOf(request("one two three")), 0xFF, 0xD6, 0x0A), 0);
}

TEST(CaptionPicture, BigCaptionsAreLargerAndTakeTheBigFill) {
    CaptionStyle style;
    style.bigFill = "E0245E";
    auto big = request("big", style);
    big.big = true;
    // The only word is stressed as well, so finding the big fill here shows that it goes before
    // the stress colour.
    big.stress = {0};
    const auto pixels = pixelsOf(big);
    EXPECT_EQ(pixels.width(), 2 * 32 + 500) << "42 × 1.7 points, padding 32";
    EXPECT_GT(pixelsOfColour(pixels, 0xE0, 0x24, 0x5E), 50);
    EXPECT_EQ(pixelsOfColour(pixels, 255, 255, 255), 0);
}

TEST(CaptionPicture, ARevealHidesTheRestInFillAndOutline) {
    CaptionStyle outlined;
    outlined.outline = "000000";
    auto all = request("one two three four", outlined);
    auto two = all;
    two.reveal = 2;
    const auto full = pixelsOf(all), shown = pixelsOf(two);
    // The hidden words still take up their room, so a caption keeps its size and its words stay in
    // place as more are revealed.
    ASSERT_EQ(full.width(), shown.width());
    ASSERT_EQ(full.height(), shown.height());
    // Ten pixels right of the middle falls after "two" and before "three", so all ink beyond it
    // belongs to the hidden words.
    const int middle = full.width() / 2 + 10;
    EXPECT_GT(inked(full, middle, full.width()), 500);
    EXPECT_EQ(inked(shown, middle, shown.width()), 0);
    EXPECT_GT(inked(shown, 0, middle), 500);
    // A reveal of all four words must match a request without a reveal, pixel for pixel.
    two.reveal = 4;
    EXPECT_EQ(pixelsOf(two).pixels(), full.pixels());
}

TEST(CaptionPicture, ColourEmojiKeepTheirColoursInsideAnOutline) {
    const auto pixels = pixelsOf(request("hot 🔥🍎", preset(CaptionStyle::pop())));
    int coloured = 0;
    for (std::uint32_t p : pixels.pixels())
        coloured += Pixel::alpha(p) > 240 && Pixel::red(p) > 180 && Pixel::blue(p) < 80 && Pixel::green(p) < 150;
    EXPECT_GT(coloured, 50);
}

TEST(CaptionPicture, UpperCaseKeepsTheWordCount) {
    CaptionStyle style;
    style.upper = true;
    auto r = request("don't stop", style);
    // Index 1 must still mean "stop" after the change to capitals, and the apostrophe must not
    // split "don't" in two. The stress colour is therefore looked for in the right half.
    r.stress = {1};
    const auto pixels = pixelsOf(r);
    EXPECT_GT(pixelsOfColour(pixels, 0xFF, 0xD6, 0x0A, pixels.width() / 2), 20);
    EXPECT_EQ(CaptionText::words("DON'T STOP").size(), 2u);
}

TEST(CaptionPicture, EveryPresetShowsLatinThaiAndEmojiWithKnownGlyphs) {
    for (const CaptionStyle& built : CaptionStyle::builtIn()) {
        const CaptionStyle style = preset(built);
        for (const char* text : {"Hello there, friends!", "สวัสดีครับ วันนี้อากาศดีมาก", "so good 😂👍🏽🔥"}) {
            const type::Font font = Fonts::font(style.font.value_or(""), style.weight.value_or(0.56), 84);
            // A picture can be drawn even when a font lacks a letter, so the layout is asked
            // directly how many glyphs it could not find.
            EXPECT_EQ(type::TextLayout(text, font).unknownGlyphCount(), 0) << *style.id << ": " << text;
            EXPECT_TRUE(CaptionPicture::draw(request(text, style))) << *style.id;
        }
    }
}

TEST(CaptionPicture, RefusesSizesThatAreNotPositiveNumbers) {
    // The last two need their own care: every comparison with NAN is false, and infinity is
    // greater than zero.
    for (double scale : {0.0, -1.0, double(NAN), double(INFINITY)}) {
        auto r = request("x");
        r.scale = scale;
        EXPECT_FALSE(CaptionPicture::draw(r)) << scale;
    }
    auto narrow = request("x");
    // This width is above zero and is refused all the same, so the lower limit is not zero itself.
    narrow.width = 0.4;
    EXPECT_FALSE(CaptionPicture::draw(narrow));
}

TEST(CaptionPicture, EqualRequestsHashAlike) {
    auto a = request("same");
    auto b = request("same");
    // Equal requests must hash alike or a lookup by hash would miss a stored picture. Different
    // requests may share a hash, so below only their inequality is checked.
    EXPECT_EQ(std::hash<CaptionPicture::Request>{}(a), std::hash<CaptionPicture::Request>{}(b));
    // Two requests that differ only in the reveal must not be equal, or a caption shown word by
    // word would get the same cached picture throughout.
    b.reveal = 1;
    EXPECT_NE(a, b);
}

// Not a check: a picture of each preset's two-line caption over a dark backdrop, for a person
// to look at, in the build folder's "caption-previews".
TEST(CaptionPicture, WritesAPreviewOfEachPreset) {
    const auto folder = std::filesystem::path(tarviBinary()).parent_path() / "caption-previews";
    std::filesystem::create_directories(folder);
    for (const CaptionStyle& built : CaptionStyle::builtIn()) {
        CaptionPicture::Request r{.text = "the quick brown fox jumps over the lazy dog",
                                  .style = preset(built),
                                  .fonts = "",
                                  .stress = {1},
                                  .scale = 1,
                                  .width = 0.86 * 1080};
        const auto picture = CaptionPicture::draw(r);
        ASSERT_TRUE(picture);
        const graphics::Rect box = picture->extent();
        // The gradient runs from the top of the box to the bottom, since y counts upwards. It has
        // no edges of its own, so rendering just the box is what bounds the image.
        const auto backdrop = graphics::linearGradient({0, box.height}, {0.25, 0.3, 0.4, 1}, {0, 0}, {0.05, 0.05, 0.1, 1});
        graphics::Png::write(picture->composited(backdrop).render(box), folder / (*built.id + ".png"));
        EXPECT_TRUE(std::filesystem::exists(folder / (*built.id + ".png")));
    }
}

TEST(CaptionPicture, AStoredTextOfMegabytesIsDrawnAsItsLaidOutStart) {
    std::string marks = "e";
    for (int i = 0; i < 1'500'000; ++i) marks += "\u0301";
    // Laying out the whole would take minutes.
    const auto whole = pixelsOf(request(marks));
    const auto start = pixelsOf(request(CaptionText::laidOut(marks)));
    // The sizes have to match first, because the comparison below reads as many pixels from the
    // second picture as the first one has.
    ASSERT_EQ(whole.width(), start.width());
    ASSERT_EQ(whole.height(), start.height());
    EXPECT_TRUE(std::equal(whole.pixels().begin(), whole.pixels().end(), start.pixels().begin()));
}

}  // namespace
}  // namespace tarvi
