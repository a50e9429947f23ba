#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "PixelTesting.h"
#include "platform/graphics/AffineSampler.h"
#include "platform/graphics/Cairo.h"

namespace tarvi::graphics {
namespace {

using testing::channels;
using testing::filled;

constexpr int kTargetSize = 24;
constexpr std::uint32_t kSentinel = 0xFF3060A0;

// 13 × 11 pixels with detail everywhere: every pixel differs from its neighbours, alphas run
// from clear to opaque, and a transparent border makes the picture's edges soft. `opaque` gives
// the same colours at full alpha and no border.
PixelBuffer detailed(bool opaque) {
    PixelBuffer pixels(13, 11);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const bool border = x == 0 || y == 0 || x == pixels.width() - 1 || y == pixels.height() - 1;
            const std::uint32_t a = opaque ? 255 : border ? 0 : (37 * x + 71 * y) % 256;
            const auto part = [&](int k) { return (k * (x + 1) * (y + 3)) % 256 * a / 255; };
            pixels.at(x, y) = Pixel::pack(a, part(53), part(97), part(29));
        }
    pixels.setOpaque(opaque);
    return pixels;
}

SourceRows rowsOf(const PixelBuffer& pixels) {
    return {pixels.data(), pixels.width(), pixels.height(), pixels.width()};
}
TargetRows rowsOf(PixelBuffer& pixels) { return {pixels.data(), pixels.width(), pixels.height(), pixels.width()}; }

// The picture's centre onto the target's centre through `turn`, as a map from target to source.
// The centres are a hair apart: with round numbers, reads land exactly on pixel edges, where
// Cairo's fixed-point rounding and ours may fall on different sides of the edge and so take a
// 128th of the neighbouring pixel or not (up to 3 levels), an arbitrary choice either way.
Affine targetToSource(const PixelBuffer& source, const Affine& turn) {
    return Affine::translation(kTargetSize / 2.0 + 0.0123, kTargetSize / 2.0 + 0.0291)
        .after(turn)
        .after(Affine::translation(-source.width() / 2.0, -source.height() / 2.0))
        .inverted();
}

// What Cairo's own bilinear filter paints for the same request.
void paintWithCairo(PixelBuffer& target, const PixelBuffer& source, const Affine& toSource, AffineSampler::Edges edges,
                    const PixelBox& box, double opacity) {
    const CairoSurface surface = Cairo::surfaceOf(target);
    const CairoSurface view = Cairo::viewOf(source, 0, 0, source.width(), source.height());
    const CairoContext context(cairo_create(surface.get()));
    cairo_rectangle(context.get(), box.left, box.top, box.width(), box.height());
    cairo_clip(context.get());
    const CairoPattern pattern(cairo_pattern_create_for_surface(view.get()));
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, toSource.a, toSource.b, toSource.c, toSource.d, toSource.tx, toSource.ty);
    cairo_pattern_set_matrix(pattern.get(), &matrix);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
    cairo_pattern_set_extend(pattern.get(),
                             edges == AffineSampler::Edges::repeated ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(context.get(), pattern.get());
    cairo_paint_with_alpha(context.get(), opacity);
    cairo_surface_flush(surface.get());
}

// The largest difference of any channel of any pixel, with where it happened. Cairo fixes its
// 16.16 map at the middle of what it paints and we fix ours at each row's start; where a read
// position lies within those few 65536ths of a 128th-of-a-pixel step, the weights differ by one
// step, which moves a channel by up to 2 levels between contrasting neighbours.
constexpr int kCairoTolerance = 2;

struct Difference {
    int most = 0;
    std::string where;
};

Difference compare(const PixelBuffer& got, const PixelBuffer& expected) {
    Difference difference;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(int(got.at(x, y) >> shift & 0xFF) - int(expected.at(x, y) >> shift & 0xFF));
                if (d > difference.most) {
                    difference.most = d;
                    difference.where = "(" + std::to_string(x) + ", " + std::to_string(y) + "): got " +
                                       channels(got.at(x, y)) + ", Cairo " + channels(expected.at(x, y));
                }
            }
    return difference;
}

struct MapCase {
    const char* name;
    Affine turn;
};

const MapCase kMaps[] = {
    {"scale up", Affine::scale(1.7, 1.7)},
    {"scale up a little", Affine::scale(1.22, 1.16)},
    {"scale down to 0.6", Affine::scale(0.6, 0.6)},
    {"turn 1°", Affine::rotation(std::numbers::pi / 180).after(Affine::scale(1.06, 1.06))},
    {"turn 30°", Affine::rotation(std::numbers::pi / 6)},
    {"quarter turn", Affine::rotation(std::numbers::pi / 2)},
    {"flip", Affine::scale(-1, 1)},
    {"fractional move", Affine::translation(0.37, -0.81)},
    {"turn and stretch past the target", Affine::rotation(0.4).after(Affine::scale(2.6, 1.9))},
};

TEST(AffineSampler, MatchesCairosBilinearFilter) {
    for (const bool opaque : {false, true})
        for (const MapCase& map : kMaps)
            for (const auto edges : {AffineSampler::Edges::transparent, AffineSampler::Edges::repeated})
                for (const double opacity : {1.0, 0.5})
                    for (const bool clear : {true, false}) {
                        const PixelBuffer source = detailed(opaque);
                        const Affine toSource = targetToSource(source, map.turn);
                        const std::uint32_t background = clear ? 0u : kSentinel;
                        PixelBuffer expected = filled(kTargetSize, kTargetSize, background);
                        const PixelBox box{0, 0, kTargetSize, kTargetSize};
                        paintWithCairo(expected, source, toSource, edges, box, opacity);
                        PixelBuffer got = filled(kTargetSize, kTargetSize, background);
                        const auto sampler = AffineSampler::make(rowsOf(source), opaque, toSource, edges);
                        ASSERT_TRUE(sampler);
                        EXPECT_TRUE(sampler->paint(rowsOf(got), box, opacity, clear));
                        const Difference difference = compare(got, expected);
                        EXPECT_LE(difference.most, kCairoTolerance)
                            << map.name << (opaque ? ", opaque" : "")
                            << (edges == AffineSampler::Edges::repeated ? ", repeated" : "") << ", opacity " << opacity
                            << (clear ? ", onto clear" : ", onto colour") << " at " << difference.where;
                    }
}

TEST(AffineSampler, PaintsOnlyInsideTheBoxItIsGiven) {
    const PixelBuffer source = detailed(false);
    const Affine toSource = targetToSource(source, Affine::rotation(0.5).after(Affine::scale(2, 2)));
    const PixelBox box{5, 7, 17, 15};
    PixelBuffer expected = filled(kTargetSize, kTargetSize, kSentinel);
    paintWithCairo(expected, source, toSource, AffineSampler::Edges::transparent, box, 1);
    PixelBuffer got = filled(kTargetSize, kTargetSize, kSentinel);
    const auto sampler = AffineSampler::make(rowsOf(source), false, toSource, AffineSampler::Edges::transparent);
    ASSERT_TRUE(sampler);
    sampler->paint(rowsOf(got), box, 1, false);
    const Difference difference = compare(got, expected);
    EXPECT_LE(difference.most, kCairoTolerance) << difference.where;
    for (int y = 0; y < kTargetSize; ++y)
        for (int x = 0; x < kTargetSize; ++x) {
            if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) {
                ASSERT_EQ(got.at(x, y), kSentinel) << "written outside the box at " << x << ", " << y;
            }
        }
}

TEST(AffineSampler, ABoxBeyondTheTargetIsHeldToIt) {
    const PixelBuffer source = detailed(true);
    const auto sampler =
        AffineSampler::make(rowsOf(source), true, Affine::scale(0.9, 0.9), AffineSampler::Edges::repeated);
    ASSERT_TRUE(sampler);
    // The target sits inside a larger allocation whose rest must stay untouched.
    PixelBuffer around = filled(6, 6, kSentinel);
    const TargetRows inner{around.row(1) + 1, 4, 4, around.width()};
    EXPECT_TRUE(sampler->paint(inner, {-10, -10, 40, 40}, 1, false));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(around.at(i, 0), kSentinel);
        EXPECT_EQ(around.at(i, 5), kSentinel);
        EXPECT_EQ(around.at(0, i), kSentinel);
        EXPECT_EQ(around.at(5, i), kSentinel);
    }
    EXPECT_NE(around.at(1, 1), kSentinel);
    EXPECT_NE(around.at(4, 4), kSentinel);
}

TEST(AffineSampler, RefusesMapsItCannotFollow) {
    const PixelBuffer source = detailed(false);
    const MapCase refused[] = {
        {"not a number", {NAN, 0, 0, 1, 0, 0}},
        {"infinite", {1, 0, 0, INFINITY, 0, 0}},
        {"infinite move", Affine::translation(INFINITY, 0)},
        {"collapsing", Affine::scale(0, 1)},
        {"beyond the fixed-point range", Affine::scale(1e5, 1e5)},
        {"moving too far", Affine::translation(0, 3e9)},
    };
    for (const MapCase& map : refused)
        EXPECT_FALSE(AffineSampler::make(rowsOf(source), false, map.turn, AffineSampler::Edges::transparent))
            << map.name;
    EXPECT_FALSE(AffineSampler::make({nullptr, 0, 0, 0}, false, Affine{}, AffineSampler::Edges::transparent));
}

TEST(AffineSampler, NothingOrANotANumberOpacityPaintsNothing) {
    const PixelBuffer source = detailed(true);
    const auto sampler =
        AffineSampler::make(rowsOf(source), true, Affine::scale(0.5, 0.5), AffineSampler::Edges::repeated);
    ASSERT_TRUE(sampler);
    for (const double opacity : {0.0, -1.0, double(NAN)}) {
        PixelBuffer target = filled(8, 8, kSentinel);
        sampler->paint(rowsOf(target), {0, 0, 8, 8}, opacity, false);
        EXPECT_EQ(target.pixels(), filled(8, 8, kSentinel).pixels()) << opacity;
    }
}

TEST(AffineSampler, TellsWhenAPaintingCoversABoxOpaquely) {
    const PixelBuffer opaque = detailed(true);
    // Twice the size, turned a little, centred on the 24 × 24 target: it reaches about 20
    // pixels across, and its corners lie outside the middle.
    const Affine toSource = targetToSource(opaque, Affine::rotation(0.05).after(Affine::scale(2, 2)));
    const auto sampler = AffineSampler::make(rowsOf(opaque), true, toSource, AffineSampler::Edges::transparent);
    ASSERT_TRUE(sampler);
    const PixelBox middle{6, 6, 18, 18}, whole{0, 0, kTargetSize, kTargetSize};
    EXPECT_TRUE(sampler->coversOpaquely(middle));
    EXPECT_FALSE(sampler->coversOpaquely(whole));
    // What it says must hold for the painted pixels.
    PixelBuffer target(kTargetSize, kTargetSize);
    sampler->paint(rowsOf(target), whole, 1, true);
    for (int y = middle.top; y < middle.bottom; ++y)
        for (int x = middle.left; x < middle.right; ++x)
            ASSERT_EQ(Pixel::alpha(target.at(x, y)), 255u) << x << ", " << y;

    const auto translucent =
        AffineSampler::make(rowsOf(detailed(false)), false, toSource, AffineSampler::Edges::transparent);
    EXPECT_FALSE(translucent->coversOpaquely(middle));
    const auto repeated = AffineSampler::make(rowsOf(opaque), true, toSource, AffineSampler::Edges::repeated);
    EXPECT_TRUE(repeated->coversOpaquely(whole));
}

}  // namespace
}  // namespace tarvi::graphics
