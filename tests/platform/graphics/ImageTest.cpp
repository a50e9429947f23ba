/*
 * Checks how an Image behaves as a chain of lazy steps: moves, crops, fades, clamps and composites
 * change the description, and pixels appear when it is rendered. Space is y-up while buffer rows
 * run downwards, so much of the arithmetic here turns one into the other. Drawing is compared with
 * what Cairo paints directly, with renders of the same picture by another route, or with values
 * worked out by hand. Opacity has tests of its own, since a picture known to be opaque may hide
 * what lies below it and must then cover every pixel asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <atomic>
#include <thread>

#include "PixelTesting.h"
#include "platform/graphics/BlurFilters.h"
#include "platform/graphics/Cairo.h"
#include "platform/graphics/ColourFilters.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/Image.h"

namespace tarvi::graphics {
namespace {

using testing::channels;
using testing::filled;
using testing::pixelAt;

// Alpha is the top byte, then red, green and blue. All four are opaque, so they are valid
// premultiplied pixels as they stand.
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
    // The buffer's row 0 is the upper one, so red, stored at (0, 0), is found at y = 1.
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
    // The turn takes (x, y) to (−y, x), which puts the picture between x = −2 and 0; the move by 2
    // brings it back over the original square.
    const Image turned = quad().transformed(Affine::rotation(std::numbers::pi / 2)).translated(2, 0);
    // The cosine of a quarter turn is not exactly zero in doubles, so the extent is compared
    // within a small margin.
    EXPECT_NEAR(turned.extent().x, 0, 1e-9);
    EXPECT_NEAR(turned.extent().width, 2, 1e-9);
    // Red (top left) goes to the bottom left after a counter-clockwise quarter turn.
    EXPECT_EQ(channels(pixelAt(turned, 0, 0)), channels(red));
    EXPECT_EQ(channels(pixelAt(turned, 1, 1)), channels(white));
}

TEST(Image, CropsLimitTheExtentAndFollowLaterMoves) {
    // The crop reaches past the picture, and the extent is what both share: from x = 1 only one
    // column of the two is left.
    const Image image = quad().cropped({1, 0, 5, 5});
    EXPECT_EQ(image.extent(), (Rect{1, 0, 1, 2}));
    // Red sits here in the uncropped picture, so a transparent pixel shows that the crop applies
    // to drawing too, not only to the extent.
    EXPECT_EQ(pixelAt(image, 0, 1), 0u);
    const Image moved = image.translated(10, 20);
    EXPECT_EQ(moved.extent(), (Rect{11, 20, 1, 2}));
    EXPECT_EQ(pixelAt(moved, 11, 21), green);
    // A turn after a crop keeps the crop where it was on the picture.
    const Image turned = image.transformed(Affine::rotation(std::numbers::pi / 2));
    // The kept column spans x from 1 to 2 and y from 0 to 2. Under (x, y) to (−y, x) it becomes x
    // from −2 to 0 and y from 1 to 2.
    EXPECT_NEAR(turned.extent().x, -2, 1e-9);
    EXPECT_NEAR(turned.extent().y, 1, 1e-9);
    EXPECT_EQ(channels(pixelAt(turned, -2, 1)), channels(green));
    EXPECT_EQ(channels(pixelAt(turned, -1, 1)), channels(white));
    // Blue would land here after the turn, but the crop had already removed it.
    EXPECT_EQ(pixelAt(turned, -1, 0), 0u);
}

// 9 × 7 pixels with detail: alphas from clear to opaque within a transparent border, or
// opaque throughout.
Image detailedImage(bool opaque = false) {
    PixelBuffer pixels(9, 7);
    const int border = opaque ? 0 : 1;
    for (int y = border; y < pixels.height() - border; ++y)
        for (int x = border; x < pixels.width() - border; ++x) {
            // The factors scatter the alphas over the byte range, so neighbouring pixels differ
            // clearly and an error in position or filtering shows up.
            const std::uint32_t a = opaque ? 255 : (41 * x + 67 * y) % 256;
            // Multiplying by a / 255 keeps each colour at or below its alpha. At x = 1, y = 1
            // alpha is 108, and k = 59 gives 354 % 256 = 98, stored as 41.
            const auto part = [&](int k) { return (k * (x + 2) * (y + 1)) % 256 * a / 255; };
            pixels.at(x, y) = Pixel::pack(a, part(59), part(83), part(31));
        }
    return Image(std::move(pixels));
}

// The largest distance in any channel of any pixel. Both buffers must have the same size, as b is
// read at a's indices.
int largestDifference(const PixelBuffer& a, const PixelBuffer& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(most, std::abs(int(a.pixels()[i] >> shift & 0xFF) - int(b.pixels()[i] >> shift & 0xFF)));
    return most;
}

TEST(Image, ACropHoldingThePictureChangesNothing) {
    const Image plain = detailedImage();
    const Image cropped = plain.cropped({-1, -2, 20, 20});
    EXPECT_EQ(cropped.extent(), plain.extent());
    // The region reaches beyond the picture on all sides, so the transparent surroundings are
    // compared as well.
    EXPECT_EQ(cropped.render({-2, -2, 14, 12}).pixels(), plain.render({-2, -2, 14, 12}).pixels());
    // Turned afterwards, a picture cropped to its own extent draws as the plain one does: no
    // clip along the slanted edges cuts into the soft rim the filter gives them.
    const Image opaque = detailedImage(true);
    // Steps joined with after run from right to left: scaled first, then turned, then moved.
    const Affine turn = Affine::translation(6.3, 0.7).after(Affine::rotation(0.4)).after(Affine::scale(1.5, 1.5));
    const Rect region{-4, -4, 20, 20};
    EXPECT_EQ(opaque.cropped(opaque.extent()).transformed(turn).render(region).pixels(),
              opaque.transformed(turn).render(region).pixels());
}

// What Cairo's own bilinear filter draws for a picture's pixels moved by `map` (y-up, as
// pictures are), faded and clipped to `clip`, over the given region.
PixelBuffer paintedByCairo(const PixelBuffer& pixels, const Affine& map, double opacity, cairo_extend_t extend,
                           const Rect& clip, const Rect& region) {
    PixelBuffer target(int(region.width), int(region.height));
    const CairoSurface surface = Cairo::surfaceOf(target);
    // A view of the picture's own pixels, so pixels must outlive it.
    const CairoSurface view = Cairo::viewOf(pixels, 0, 0, pixels.width(), pixels.height());
    {
        const CairoContext context = Cairo::contextFor(surface.get(), region);
        // The clip is set before the transform, so it stays upright in the region's coordinates
        // instead of turning with the picture.
        cairo_rectangle(context.get(), clip.x, clip.y, clip.width, clip.height);
        cairo_clip(context.get());
        cairo_matrix_t m;
        cairo_matrix_init(&m, map.a, map.b, map.c, map.d, map.tx, map.ty);
        cairo_transform(context.get(), &m);
        const CairoPattern pattern(cairo_pattern_create_for_surface(view.get()));
        // A pattern matrix leads from user space to the pattern's pixels. This one flips y, since
        // buffer rows run downwards: with 7 rows, y = 7 reads from row 0 and y = 0 from the bottom
        // edge.
        cairo_matrix_init(&m, 1, 0, 0, -1, 0, pixels.height());
        cairo_pattern_set_matrix(pattern.get(), &m);
        cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(pattern.get(), extend);
        cairo_set_source(context.get(), pattern.get());
        cairo_paint_with_alpha(context.get(), opacity);
    }
    // Cairo may hold drawing back; the flush makes sure it has reached the target's memory before
    // the buffer is handed out.
    cairo_surface_flush(surface.get());
    return target;
}

TEST(Image, TurnedAndScaledPixelsDrawAsCairosBilinearFilterDoes) {
    // Rendered at its own extent, the picture gives a plain buffer that both Image and Cairo can
    // draw from.
    const PixelBuffer pixels = detailedImage().render({0, 0, 9, 7});
    const Rect region{-3, -2, 26, 22};
    const Rect everywhere = Rect::infinite();
    struct Case {
        const char* name;
        Affine map;
        double opacity;
        Rect crop;
        bool clamped;
    };
    const Case cases[] = {
        {"turned", Affine::translation(10.01, 2.03).after(Affine::rotation(0.5)).after(Affine::scale(1.6, 1.6)), 1,
         everywhere, false},
        {"scaled and faded", Affine::translation(1.02, 0.97).after(Affine::scale(2.2, 1.3)), 0.5, everywhere, false},
        {"turned within a crop",
         Affine::translation(9.98, 1.04).after(Affine::rotation(-0.3)).after(Affine::scale(1.5, 1.5)), 1,
         Rect{2, 3, 11, 9}, false},
        {"clamped and scaled", Affine::translation(0.51, 0.52).after(Affine::scale(1.7, 1.7)), 1, everywhere, true},
    };
    for (const Case& c : cases) {
        // The crop comes after the transform, so its rectangle is in the region's coordinates,
        // just as the clip in paintedByCairo is.
        const Image source(pixels);
        const Image picture =
            (c.clamped ? source.clampedToExtent() : source).transformed(c.map).cropped(c.crop).faded(c.opacity);
        // Clamping corresponds to Cairo's pad mode, which repeats the edge pixels; otherwise
        // everything outside the picture is transparent.
        const cairo_extend_t extend = c.clamped ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE;
        const PixelBuffer expected =
            paintedByCairo(pixels, c.map, c.opacity, extend, c.crop.isInfinite() ? region : c.crop, region);
        // Two byte steps leave room for different rounding in the filter weights and the fade.
        EXPECT_LE(largestDifference(picture.render(region), expected), 2) << c.name;
    }
}

TEST(Image, PixelsWithWideClearMarginsDrawAsTheWholeBufferDoes) {
    // Detail in the middle of a mostly clear buffer, as a line of text or a sticker is drawn;
    // painting reads only the part with ink and must lay the same picture.
    PixelBuffer pixels(40, 30);
    // The ink of 9 × 7 goes to columns 21 to 29 and rows 11 to 17, which leaves at least 10 clear
    // pixels on every side.
    const PixelBuffer ink = detailedImage().render({0, 0, 9, 7});
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x) pixels.at(21 + x, 11 + y) = ink.at(x, y);
    const Rect region{-6, -8, 64, 56};
    struct Case {
        const char* name;
        Affine map;
        double opacity;
    };
    const Case cases[] = {
        {"moved by whole pixels", Affine::translation(3, -2), 1},
        {"moved by a fraction", Affine::translation(0.37, 1.61), 1},
        {"scaled and faded", Affine::translation(-1.02, 0.97).after(Affine::scale(1.4, 1.2)), 0.5},
        {"turned", Affine::translation(12.01, -6.03).after(Affine::rotation(0.5)), 1},
    };
    for (const Case& c : cases) {
        const PixelBuffer drawn = Image(pixels).transformed(c.map).faded(c.opacity).render(region);
        // Cairo gets the whole buffer, margins included, and the clip is the region itself, so
        // nothing is cut.
        const PixelBuffer expected = paintedByCairo(pixels, c.map, c.opacity, CAIRO_EXTEND_NONE, region, region);
        EXPECT_LE(largestDifference(drawn, expected), 2) << c.name;
    }
}

TEST(Image, FadeMultipliesAllFourChannelsByTheOpacityHeldInRange) {
    const Image image(filled(1, 1, Pixel::pack(200, 100, 50, 20)));
    // Opacities above 1 count as 1 and those below 0 as 0. NaN must give 0 too, which a plain
    // clamp would not do, since every comparison with NaN is false and it would pass through.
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
    // Fading changes the colours, not where the picture lies.
    EXPECT_EQ(image.faded(0.3).extent(), image.extent());
}

TEST(Image, ClampingRepeatsTheEdgePixelsWithoutEnd) {
    const Image clamped = quad().clampedToExtent();
    EXPECT_TRUE(clamped.extent().isInfinite());
    // This point is to the left of and above the picture, so it repeats the top left pixel; the
    // next is to the right and below, so it repeats the bottom right one.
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
    // The extent is the union of both: the top covers one pixel, the bottom two.
    EXPECT_EQ(both.extent(), (Rect{0, 0, 2, 1}));
    // Half-opaque red over blue: red contributes 128, and the blue below is weakened to about 127,
    // while the alphas add up to 255 again.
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
    // The picture covers only the square from (1, 1), which in the y-up region is the upper right,
    // so it is found in the buffer at column 1 of row 0. The rest of the region is transparent and
    // must leave the blue alone.
    constantColour({1, 1, 1, 1}).cropped({1, 1, 1, 1}).renderInto(target, {0, 0, 2, 2});
    EXPECT_EQ(target.at(1, 0), white);
    EXPECT_EQ(target.at(0, 1), blue);
}

TEST(Image, TransformsThatCollapseThePlaneGiveTheEmptyPicture) {
    // A scale of 0 flattens the plane to a line and has no inverse, so no pixel could be traced
    // back to the picture. A move by NaN is treated the same way.
    EXPECT_TRUE(quad().transformed(Affine::scale(0, 1)).isEmpty());
    EXPECT_TRUE(quad().transformed(Affine::translation(NAN, 0)).isEmpty());
    // The empty picture can still be rendered and gives clear pixels.
    EXPECT_TRUE(Image().render({0, 0, 1, 1}).at(0, 0) == 0u);
}

// A detailedImage opaque picture, marked opaque as decoded frames are.
Image opaqueDetail(int width, int height) {
    PixelBuffer pixels = noise(3).render({0, 0, double(width), double(height)});
    for (auto& p : pixels.pixels()) p |= 0xFF000000u;
    // The mark is set by hand and has to agree with the pixels, so it follows only after every
    // alpha has been raised to 255.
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
    // The answer must be true only where opacity is certain. A move by half a pixel mixes the edge
    // with the transparent outside, so an area up to that edge fails, while a turned picture
    // passes well inside its edges. Half-opaque red still counts as opaque once the picture below
    // it is.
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
    // A rendered opaque picture comes back with its mark set, so the mark has to be taken off
    // after the hole is made.
    holed.setOpaque(false);
    EXPECT_FALSE(Image(std::move(holed)).opaqueOver(inside)) << "a buffer not marked opaque";
}

TEST(Image, AnOpaqueTopHidesTheBottomAndATranslucentOneDoesNot) {
    // Scaled to 52 pixels a side and turned slightly, the top still covers the whole area, so none
    // of its soft edges come into view.
    const Image top = opaqueDetail(40, 40).transformed(Affine::rotation(0.05).after(Affine::scale(1.3, 1.3)));
    const Image bottom(filled(60, 60, red));
    const Rect area{10, 10, 20, 20};
    // Exact equality: the red below must not leave even a rounding step in the result.
    EXPECT_EQ(top.composited(bottom).render(area).pixels(), top.render(area).pixels());
    const PixelBuffer seeThrough = top.faded(0.5).composited(bottom).render(area);
    // At half opacity the top gives half its red and the bottom half of its 255, that is 127.5.
    EXPECT_NEAR(double(Pixel::red(seeThrough.at(3, 3))), 0.5 * Pixel::red(top.render(area).at(3, 3)) + 127.5, 1.5);
}

TEST(Image, AnOpaquePictureRenderedOnRecycledMemoryLeavesNoTraceOfIt) {
    // 512 × 512 pixels of four bytes make exactly one megabyte, enough for the buffer to take part
    // in the reuse of memory.
    const Rect area{0, 0, 512, 512};
    const Image source = opaqueDetail(600, 600);
    const Image pictures[] = {source.translated(-40, -40).transformed(Affine::rotation(0.02).after(Affine::scale(1.1, 1.1))),
                              opaqueDetail(1500, 1500).transformed(Affine::translation(-8, -8).after(Affine::scale(0.4, 0.4))),
                              mono(source).translated(-20, -30)};
    for (const Image& picture : pictures) {
        // The test means something only for pictures known to be opaque over the area, so this is
        // made sure of first.
        ASSERT_TRUE(picture.opaqueOver(area));
        {
            // Frames of a megabyte and more reuse dropped frames' memory: drop one full of green.
            PixelBuffer dropped = PixelBuffer::uninitialised(512, 512);
            // The buffer goes away at the end of this block, which leaves memory full of green for
            // the next frame of this size to pick up.
            std::fill(dropped.pixels().begin(), dropped.pixels().end(), 0xFF00FF00u);
        }
        const PixelBuffer rendered = picture.render(area);
        EXPECT_TRUE(rendered.opaque());
        // Starts out clear and is then painted over, so green in the rendered frame that the
        // picture did not put there shows up as a difference.
        PixelBuffer expected(512, 512);
        picture.renderInto(expected, area);
        EXPECT_EQ(rendered.pixels(), expected.pixels());
    }
}

TEST(Image, RenderingAPartEqualsCuttingItFromTheWhole) {
    const Image detail = opaqueDetail(30, 20);
    // Covers a picture drawn as it is, one moved by whole pixels, a filtered one, and a filtered
    // one moved by half a pixel, whose pixels have to be mixed from their neighbours.
    const Image pictures[] = {detail, detail.translated(4, -3), mono(detail).translated(-2, 5),
                              mono(detail).translated(0.5, 0)};
    for (const Image& picture : pictures) {
        // A negative inset grows the rectangle: {0, 0, 30, 20} becomes {−2, −2, 34, 24}, so the
        // transparent rim is compared too.
        const Rect whole = picture.extent().integral().insetBy(-2, -2);
        const PixelBuffer all = picture.render(whole);
        for (const Rect& part : {Rect{whole.x + 3, whole.y + 4, 10, 6}, Rect{whole.x, whole.y, 8, whole.height}}) {
            const PixelBuffer cut = picture.render(part);
            for (int y = 0; y < cut.height(); ++y)
                for (int x = 0; x < cut.width(); ++x) {
                    // Rows count down from the top, so the vertical offset comes from the upper
                    // edges. For the first picture the whole ends at y = 22 and the first part at
                    // 8, so the part begins 14 rows down and 3 columns in.
                    const int wx = x + int(part.x - whole.x), wy = y + int(whole.maxY() - part.maxY());
                    ASSERT_EQ(cut.at(x, y), all.at(wx, wy)) << x << "," << y;
                }
        }
    }
}

TEST(Image, OnePictureRendersAlikeOnSeveralThreadsAtOnce) {
    const Image source(filled(64, 64, Pixel::pack(255, 40, 90, 200)));
    // One picture with a blur, a turn and a composite, shared by all the threads without a copy.
    const Image frame = gaussianBlur(source.clampedToExtent(), 3)
                            .cropped(source.extent())
                            .transformed(Affine::rotation(0.3))
                            .composited(constantColour({0, 0, 0, 1}))
                            .cropped({0, 0, 80, 80});
    // Rendered before any thread starts, as the result the others are measured against.
    const PixelBuffer expected = frame.render({0, 0, 80, 80});
    std::vector<std::thread> threads;
    // All four threads add to this count, so it has to be atomic; each equal render adds 1, and 4
    // × 10 makes 40.
    std::atomic<int> same = 0;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) same += frame.render({0, 0, 80, 80}).pixels() == expected.pixels();
        });
    // The threads refer to locals of this test, so they must have finished before the count is
    // read and the locals go away.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(same, 40);
}

}  // namespace
}  // namespace tarvi::graphics
