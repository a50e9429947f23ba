#include <gtest/gtest.h>

#include "core/Render/Renderer.h"
#include "core/Render/SplitMix64.h"
#include "core/Render/RenderFixture.h"
#include "platform/graphics/BlurFilters.h"

namespace tarvi {
namespace {

using namespace renderTest;

constexpr graphics::Size kFrame{200, 100};
const Rect kBox{0, 0, 200, 100};

// The left 60 columns red, the rest grey.
Image redBand() {
    return graphics::constantColour(kRed).cropped({0, 0, 60, 100}).composited(graphics::constantColour(kGrey).cropped(kBox));
}

PixelBuffer pixels(const Image& image) { return image.render(kBox); }

TEST(Transition, TheEndOfATransitionOrAnUnknownKindChangesNothing) {
    const PixelBuffer plain = pixels(redBand());
    for (std::string kind : {"flash", "dip", "blur", "whip", "glitch"})
        for (double p : {1.0, 1.5}) EXPECT_EQ(pixels(Renderer::transitionIn(kind, redBand(), p, kFrame)).pixels(), plain.pixels()) << kind;
    for (std::string kind : {"Flash", "", "wipe"}) EXPECT_EQ(pixels(Renderer::transitionIn(kind, redBand(), 0, kFrame)).pixels(), plain.pixels()) << kind;
    EXPECT_EQ(pixels(Renderer::transitionIn("glitch", redBand(), 0.65, kFrame)).pixels(), plain.pixels())
        << "the glitch stops after 65 %";
}

TEST(Transition, FlashAndDipDieAwayOverThePicture) {
    const Pixel flash = at(pixels(Renderer::transitionIn("flash", redBand(), 0, kFrame)), 150, 50);
    EXPECT_NEAR(double(flash.g), 0.9 * 255 + 0.1 * 128, 3) << "white at 0.9 over grey";
    const Pixel flashLater = at(pixels(Renderer::transitionIn("flash", redBand(), 0.5, kFrame)), 150, 50);
    EXPECT_NEAR(double(flashLater.g), 0.225 * 255 + 0.775 * 128, 3) << "quadratic";
    const Pixel dip = at(pixels(Renderer::transitionIn("dip", redBand(), 0, kFrame)), 150, 50);
    EXPECT_EQ(dip.g, 0u);
    EXPECT_EQ(dip.a, 255u);
    const Pixel dipHalf = at(pixels(Renderer::transitionIn("dip", redBand(), 0.5, kFrame)), 150, 50);
    EXPECT_NEAR(double(dipHalf.g), 64, 2) << "linear";
    EXPECT_EQ(pixels(Renderer::transitionIn("dip", redBand(), -1, kFrame)).pixels(),
              pixels(Renderer::transitionIn("dip", redBand(), 0, kFrame)).pixels())
        << "a negative progress is the first moment";
    EXPECT_EQ(Renderer::transitionIn("flash", redBand(), 0, kFrame).extent(), kBox);
}

TEST(Transition, BlurAndWhipStayOnTheFrameWithoutTransparentEdges) {
    for (std::string kind : {"blur", "whip"}) {
        const Image moved = Renderer::transitionIn(kind, redBand(), 0, kFrame);
        EXPECT_EQ(moved.extent(), kBox) << kind;
        const PixelBuffer p = pixels(moved);
        for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 99}, {199, 99}, {100, 50}}) EXPECT_EQ(at(p, x, y).a, 255u) << kind;
    }
    // The whip starts half a frame to the right: the red band lies right of the middle, the
    // left is the picture's stretched edge.
    const PixelBuffer whip = pixels(Renderer::transitionIn("whip", redBand(), 0, kFrame));
    EXPECT_TRUE(isRed(at(whip, 10, 50)));
    EXPECT_GT(at(whip, 130, 50).r, at(whip, 130, 50).g + 60);
    EXPECT_GT(at(whip, 199, 50).g, at(whip, 130, 50).g);
    // The zoom blur streaks towards the centre but keeps the far corners' colours.
    const PixelBuffer blur = pixels(Renderer::transitionIn("blur", redBand(), 0, kFrame));
    EXPECT_TRUE(isRed(at(blur, 2, 50)));
    EXPECT_NE(blur.pixels(), pixels(redBand()).pixels());
}

TEST(Transition, MidwayTheBlurZoomsTowardsTheFramesMiddleByWhatIsLeftOfIt) {
    // A red block off the middle both ways, so that a zoom about any other point streaks it
    // differently.
    const Image picture = graphics::constantColour(kRed).cropped({20, 10, 60, 40}).composited(graphics::constantColour(kGrey).cropped(kBox));
    for (double p : {0.25, 0.5, 0.75}) {
        const Image expected = graphics::zoomBlur(picture.clampedToExtent(), {100, 50}, 40 * (1 - p)).cropped(kBox);
        EXPECT_EQ(pixels(Renderer::transitionIn("blur", picture, p, kFrame)).pixels(), pixels(expected).pixels()) << p;
    }
}

// Where the red band's right edge lies on the middle row: the x at which green climbs halfway
// from the band's (none) to the grey's.
double redEdge(const PixelBuffer& frame) {
    const double half = at(frame, 199, 50).g / 2.0;
    for (int x = 1; x < 200; ++x) {
        const double before = at(frame, x - 1, 50).g, here = at(frame, x, 50).g;
        if (here >= half) return x - 0.5 + (half - before) / (here - before);
    }
    return 200;
}

TEST(Transition, MidwayTheWhipSlowsAsItLands) {
    // q = 1 − p is what is left: the picture lies W × q² / 2 to the right, streaked 60 × q
    // pixels either way. Equal steps of progress move it less and less.
    for (double p : {0.25, 0.5, 0.75}) {
        SCOPED_TRACE(p);
        const double q = 1 - p, edge = 60 + 200 * q * q / 2, radius = 60 * q;
        const PixelBuffer whip = pixels(Renderer::transitionIn("whip", redBand(), p, kFrame));
        EXPECT_NEAR(redEdge(whip), edge, 1);
        EXPECT_LE(at(whip, static_cast<int>(edge - radius - 3), 50).g, 2u) << "beyond the streak: still red";
        // Half the streak's reach before the edge, a quarter of its samples fall on the grey.
        const double mixed = at(whip, static_cast<int>(edge - radius / 2), 50).g / 128.0;
        EXPECT_GT(mixed, 0.15);
        EXPECT_LT(mixed, 0.35);
    }
}

TEST(Transition, GlitchJoltsSidewaysByTheMomentsJitter) {
    for (double p : {0.0, 0.2, 0.5}) {
        const double u = SplitMix64::jitter(p * 30, 1370980);
        const double shift = 200 * (u - 0.5) * 60 / 1080;
        const Image jolted = Renderer::transitionIn("glitch", redBand(), p, kFrame);
        const Rect expected = Rect{shift, 0, 200, 100}.intersection(kBox);
        EXPECT_NEAR(jolted.extent().x, expected.x, 1e-9) << p;
        EXPECT_NEAR(jolted.extent().width, expected.width, 1e-9) << p;
    }
}

}  // namespace
}  // namespace tarvi
