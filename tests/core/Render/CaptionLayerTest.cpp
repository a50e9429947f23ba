/*
 * Checks where, how large, how turned and how opaque Renderer::caption puts a caption at a given
 * moment, and what it asks the caption cache to draw. Captions replaces real drawing with a plain
 * box and records each request, so the tests need no fonts. A test builds a plan with planOf and a
 * cue with cueOf, then renders one moment. It reads the result from the recorded request, from the
 * picture's extent, or, where turn and opacity matter, from the pixels through seen().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "core/Playbooks/Playbooks.h"
#include "core/Render/Renderer.h"
#include "platform/graphics/Generators.h"

namespace tarvi {
namespace {

using graphics::Image;
using graphics::Rect;

// The plan files its framing under this id and the caption calls pass the same id, which is how
// the framing's split is found.
const Uuid kSource = Uuid::random();

// Caption pictures as 300 × 100 white boxes whose right end (the last 40 pixels) is red, so
// that a turn shows; every request noted.
struct Captions {
    // Declared before the cache because the cache's drawing function copies this pointer when it
    // is built. Sharing the list keeps it readable from the test while the cache writes to it.
    std::shared_ptr<std::vector<CaptionPicture::Request>> requests = std::make_shared<std::vector<CaptionPicture::Request>>();
    CaptionCache cache{[requests = requests](const CaptionPicture::Request& request) -> std::optional<Image> {
        requests->push_back(request);
        // The red end lies over a full white box, so together they cover all 300 × 100 pixels
        // evenly and the ink's centre is the box's centre.
        return graphics::constantColour({1, 0, 0, 1})
            .cropped({260, 0, 40, 100})
            .composited(graphics::constantColour({1, 1, 1, 1}).cropped({0, 0, 300, 100}));
    }};
};
// How far the red end's centre lies right of the box's centre, unscaled.
constexpr double kRedEndReach = 130;

Plan planOf(Video::Aspect aspect, CaptionStyle style = {}) {
    Plan plan;
    plan.frame = frameSize(aspect);
    plan.style = std::move(style);
    plan.fonts = "Fonts";
    plan.framings[kSource] = Framing();
    return plan;
}

CaptionCue cueOf(std::string text, double start = 0, double end = 2) {
    return CaptionCue{.start = start, .end = end, .text = std::move(text)};
}

// The caption's centre, measured from the frame's top.
graphics::Point centreFromTop(const Image& caption, const Plan& plan) {
    // Image coordinates count upwards from the frame's bottom, while styles, splits and placements
    // count down from the top, so the height is turned over here.
    return {caption.extent().midX(), plan.frame.height - caption.extent().midY()};
}

// What a person sees of a caption, read from its pixels: its centre (from the frame's top), its
// size against the picture's, its turn in degrees clockwise on screen and how opaque it is.
struct Seen {
    double x = 0, y = 0, scale = 1, turn = 0, opacity = 1;
};

// Measures the turn and size from the arrow that runs from the ink's centre to the red end's
// centre. Unturned and unscaled it is 130 pixels long and points right, so its length over 130 is
// the scale and its angle is the turn.
Seen seen(const Image& caption, const Plan& plan) {
    const Rect extent = caption.extent();
    // The edges are rounded outwards to whole pixels, so a moved or turned caption keeps its soft
    // edges in the region and column 0 lies exactly at left.
    const double left = std::floor(extent.x), bottom = std::floor(extent.y);
    const Rect region{left, bottom, std::ceil(extent.maxX()) - left, std::ceil(extent.maxY()) - bottom};
    const graphics::PixelBuffer pixels = caption.render(region);
    const double top = plan.frame.height - region.maxY();
    // The ink's centre weighs every pixel by its cover; the red end's, by how much redder than
    // white it is.
    double ink = 0, inkX = 0, inkY = 0, red = 0, redX = 0, redY = 0, densest = 0;
    for (int row = 0; row < pixels.height(); ++row)
        for (int column = 0; column < pixels.width(); ++column) {
            const std::uint32_t p = pixels.at(column, row);
            // The half moves from a pixel's corner to its centre, without which each position
            // would read half a pixel too small.
            const double x = left + column + 0.5, y = top + row + 0.5;
            const double cover = graphics::Pixel::alpha(p);
            // White has equal red and green at any opacity and so weighs nothing, which leaves
            // only the red end.
            const double redness = double(graphics::Pixel::red(p)) - double(graphics::Pixel::green(p));
            ink += cover;
            inkX += cover * x;
            inkY += cover * y;
            red += redness;
            redX += redness * x;
            redY += redness * y;
            densest = std::max(densest, cover);
        }
    // Both sums are divisors below, so an empty picture is reported here instead of giving results
    // that are not numbers.
    if (!(ink > 0 && red > 0)) {
        ADD_FAILURE() << "the caption shows nothing";
        return {};
    }
    const graphics::Point centre{inkX / ink, inkY / ink};
    // Both centres are measured downwards from the top, so a positive angle is a clockwise turn on
    // screen.
    const double dx = redX / red - centre.x, dy = redY / red - centre.y;
    return {centre.x, centre.y, std::hypot(dx, dy) / kRedEndReach, std::atan2(dy, dx) * 180 / std::numbers::pi,
            densest / 255};
}

TEST(Caption, AWordsCueRevealsItsWordsEvenlyOverTheCue) {
    const Plan plan = planOf(Video::Aspect::vertical, CaptionStyle{.motion = "words"});
    Captions captions;
    const CaptionCue cue = cueOf("one two three four");
    // Four words share 2 s, so a new one appears each 0.5 s, starting with the first at 0. At 1.49
    // the third is still the latest, and at 1.5 the fourth joins it.
    const std::vector<std::pair<double, std::int64_t>> cases{{0, 1}, {0.5, 2}, {1.49, 3}, {1.5, 4}, {1.99, 4}};
    for (const auto& [t, words] : cases) {
        Renderer::caption(cue, t, Shot{}, kSource, plan, captions.cache);
        EXPECT_EQ(captions.requests->back().reveal, words) << t;
    }
    Renderer::caption(cueOf("alone"), 0, Shot{}, kSource, plan, captions.cache);
    EXPECT_FALSE(captions.requests->back().reveal) << "one word shows whole from the start";
    // With a length of 0.01 s, 0.006 s is 60% of the way through, which is past the half where the
    // second of two words appears.
    Renderer::caption(cueOf("two words", 1, 1), 1.006, Shot{}, kSource, plan, captions.cache);
    EXPECT_EQ(captions.requests->back().reveal, 2) << "a cue of no length counts as 0.01 s";

    const Plan popping = planOf(Video::Aspect::vertical);
    Renderer::caption(cue, 0, Shot{}, kSource, popping, captions.cache);
    EXPECT_FALSE(captions.requests->back().reveal);
}

TEST(Caption, TheRequestCarriesTheCueTheStyleAndTheFrameScale) {
    const Plan plan = planOf(Video::Aspect::horizontal, CaptionStyle{.y = 0.6});
    Captions captions;
    CaptionCue cue = cueOf("hello there");
    cue.big = true;
    cue.stress = {1};
    Renderer::caption(cue, 1, Shot{}, kSource, plan, captions.cache);
    const CaptionPicture::Request& request = captions.requests->back();
    EXPECT_EQ(request.text, "hello there");
    EXPECT_EQ(request.style, plan.style);
    EXPECT_EQ(request.fonts, "Fonts");
    EXPECT_TRUE(request.big);
    EXPECT_EQ(request.stress, (std::vector<std::int64_t>{1}));
    EXPECT_DOUBLE_EQ(request.scale, 1);
    // The room for the text follows the frame's width, 0.86 × 1920 = 1651.2, while the scale stays
    // at 1.
    EXPECT_DOUBLE_EQ(request.width, 0.86 * 1920);
}

TEST(Caption, ThePopEntranceGrowsAndThePopExitShrinksWithoutVanishing) {
    const Plan plan = planOf(Video::Aspect::vertical, CaptionStyle{.seam = false, .exit = "pop"});
    Captions captions;
    const CaptionCue cue = cueOf("hello");
    // The entrance starts at 0.86 of full size, 258 of 300 pixels, and has reached full size by
    // 0.12 s.
    EXPECT_NEAR(Renderer::caption(cue, 0, Shot{}, kSource, plan, captions.cache)->extent().width, 300 * 0.86, 1e-9);
    EXPECT_NEAR(Renderer::caption(cue, 0.12, Shot{}, kSource, plan, captions.cache)->extent().width, 300, 1e-9);
    EXPECT_NEAR(Renderer::caption(cue, 1.0, Shot{}, kSource, plan, captions.cache)->extent().width, 300, 1e-9);
    // At the cue's very end the scale is 0.001 and not 0, so the picture still has an extent.
    EXPECT_NEAR(Renderer::caption(cue, 2.0, Shot{}, kSource, plan, captions.cache)->extent().width, 0.3, 1e-9);
}

TEST(Caption, ItSitsOnTheSeamOfASplitTheLayoutsLineOrTheStylesHeight) {
    Captions captions;
    const CaptionCue cue = cueOf("hello");
    // Gives the caption's height as a share of the frame, from the top, so the same numbers can be
    // compared across aspects. The moment is 1 s into a 2 s cue, clear of both entrance and exit.
    const auto yOf = [&](const Plan& plan, const Shot& shot, const CaptionCue& c) {
        return centreFromTop(*Renderer::caption(c, 1, shot, kSource, plan, captions.cache), plan).y / plan.frame.height;
    };
    const Plan vertical = planOf(Video::Aspect::vertical);
    EXPECT_NEAR(yOf(vertical, Shot{}, cue), 0.5, 1e-9) << "the framing's split";
    // The shot's own split goes before the framing's.
    EXPECT_NEAR(yOf(vertical, Shot{.split = 0.4}, cue), 0.4, 1e-9);
    EXPECT_NEAR(yOf(vertical, Shot{.layout = Shot::Layout::face}, cue), 0.3, 1e-9) << "no seam outside a split";
    EXPECT_NEAR(yOf(planOf(Video::Aspect::square), Shot{}, cue), 0.3, 1e-9) << "no seam on a square frame";
    EXPECT_NEAR(yOf(planOf(Video::Aspect::vertical, CaptionStyle{.y = 0.75, .seam = false}), Shot{}, cue), 0.75, 1e-9);

    Plan layout = vertical;
    layout.layouts["top"] = *Playbooks::find("stock.layout.top");  // captions at 1 − split
    layout.layouts["plain"] = Book{};
    // The layout's caption line goes before the seam: 1 - 0.3 = 0.7.
    EXPECT_NEAR(yOf(layout, Shot{.split = 0.3, .playbook = "top"}, cue), 0.7, 1e-9);
    EXPECT_NEAR(yOf(layout, Shot{.split = 0.3, .playbook = "plain"}, cue), 0.3, 1e-9) << "a layout without a caption line";

    CaptionCue placed = cue;
    // A position set by hand goes before the layout's line. Its x is a share of the width too, so
    // 0.25 × 1080 = 270.
    placed.move = Move{.from = Placement{.x = 0.25, .y = 0.9}};
    EXPECT_NEAR(yOf(layout, Shot{.playbook = "top"}, placed), 0.9, 1e-9);
    EXPECT_NEAR(centreFromTop(*Renderer::caption(placed, 1, Shot{}, kSource, vertical, captions.cache), vertical).x, 270, 1e-9);
}

TEST(Caption, EntrancesMoveTheCaptionIntoPlace) {
    Captions captions;
    const CaptionCue cue = cueOf("hello");
    const Plan rise = planOf(Video::Aspect::vertical, CaptionStyle{.seam = false, .motion = "rise"});
    // The caption starts 60 pixels above its resting place, at 516, and moves down to 576.
    EXPECT_NEAR(centreFromTop(*Renderer::caption(cue, 0, Shot{}, kSource, rise, captions.cache), rise).y, 0.3 * 1920 - 60, 1e-9);
    EXPECT_NEAR(centreFromTop(*Renderer::caption(cue, 0.5, Shot{}, kSource, rise, captions.cache), rise).y, 0.3 * 1920, 1e-9);

    const Plan slide = planOf(Video::Aspect::vertical, CaptionStyle{.seam = false, .motion = "slide-left"});
    // The caption starts a full frame width to the left, at -540, so its 300 pixels are wholly
    // outside the frame.
    EXPECT_NEAR(centreFromTop(*Renderer::caption(cue, 0, Shot{}, kSource, slide, captions.cache), slide).x, 540 - 1080, 1e-9);

    // A name no entrance knows shows the caption at once, and as an exit does nothing.
    const Plan unknown = planOf(Video::Aspect::vertical, CaptionStyle{.seam = false, .motion = "wipe", .exit = "wipe"});
    for (double t : {0.0, 1.99}) {
        // The second moment, 1.99, lies within the last 0.15 s of the cue, where a known exit
        // would already have changed the picture.
        const Image shown = *Renderer::caption(cue, t, Shot{}, kSource, unknown, captions.cache);
        // The box is centred on (540, 576) from the top, so its left edge is 540 - 150 = 390 and
        // its bottom edge, counted from below, is 1920 - 576 - 50 = 1294.
        EXPECT_EQ(shown.extent(), (Rect{390, 1920 - 576 - 50, 300, 100})) << t;
    }
}

TEST(Caption, ItIsSeenWhereItsEntranceExitAndTiltPutIt) {
    // At rest a caption sits at (540, 576) of the 1080 × 1920 frame. The moments are halfway
    // through a named entrance (0.11 s of its 0.22 s) and halfway through an exit (0.075 s of the
    // cue's last 0.15 s), where its curves stand at 0.875 and 0.5.
    struct Case {
        const char* name;
        std::optional<std::string> enter, exit;
        std::optional<double> tilt;  // degrees clockwise, set by hand
        double t;
        Seen expected;
    };
    // At 0.875 an entrance has an eighth of its way left: a slide over 1080 pixels is still 135
    // away, and spin's half turn is still 22.5 degrees short. On a caption tilted by 30 degrees
    // that leaves 7.5. Named entrances played backwards as exits pass through the same 0.875
    // halfway, while fade, sink and pop are at 0.5.
    const double halfIn = 0.11, halfOut = 1.925;
    for (const auto& [name, enter, exit, tilt, t, expected] : std::vector<Case>{
             {"slide-left comes in from the left", "slide-left", {}, {}, halfIn, {.x = 540 - 135, .y = 576}},
             {"slide-right from the right", "slide-right", {}, {}, halfIn, {.x = 540 + 135, .y = 576}},
             {"slide-up comes down from above", "slide-up", {}, {}, halfIn, {.x = 540, .y = 576 - 144}},
             {"slide-down rises from below", "slide-down", {}, {}, halfIn, {.x = 540, .y = 576 + 144}},
             {"drop bounces up from below", "drop", {}, {}, halfIn, {.x = 540, .y = 576 + 225}},
             {"zoom shrinks into place", "zoom", {}, {}, halfIn, {.x = 540, .y = 576, .scale = 1.075, .opacity = 0.875}},
             {"stamp lands from large", "stamp", {}, {}, halfIn, {.x = 540, .y = 576, .scale = 1.35}},
             {"spin turns clockwise into place", "spin", {}, {}, halfIn,
              {.x = 540, .y = 576, .scale = 0.9125, .turn = -22.5, .opacity = 0.875}},
             {"a named entrance is over at 0.22 s", "spin", {}, {}, 0.22, {.x = 540, .y = 576}},
             {"a hand tilt turns clockwise", {}, {}, 30, 1, {.x = 540, .y = 576, .turn = 30}},
             {"spin on a tilted caption", "spin", {}, 30, halfIn,
              {.x = 540, .y = 576, .scale = 0.9125, .turn = 7.5, .opacity = 0.875}},
             {"sink goes down as it fades", {}, "sink", {}, halfOut, {.x = 540, .y = 576 + 30, .opacity = 0.5}},
             {"fade only fades", {}, "fade", {}, halfOut, {.x = 540, .y = 576, .opacity = 0.5}},
             {"pop shrinks", {}, "pop", {}, halfOut, {.x = 540, .y = 576, .scale = 0.5}},
             {"a named exit plays its entrance backwards", {}, "slide-left", {}, halfOut, {.x = 540 - 135, .y = 576}},
             {"but without its size and turn", {}, "spin", {}, halfOut, {.x = 540, .y = 576, .opacity = 0.875}},
         }) {
        SCOPED_TRACE(name);
        const Plan plan = planOf(Video::Aspect::vertical, CaptionStyle{.seam = false});
        CaptionCue cue = cueOf("hello");
        cue.move = Move{.from = Placement{.rotation = tilt}, .enter = enter, .exit = exit};
        Captions captions;
        const Seen got = seen(*Renderer::caption(cue, t, Shot{}, kSource, plan, captions.cache), plan);
        // The values are read back from whole pixels of 8 bits each, so they are close to the
        // exact ones but not equal.
        EXPECT_NEAR(got.x, expected.x, 0.5);
        EXPECT_NEAR(got.y, expected.y, 0.5);
        EXPECT_NEAR(got.scale, expected.scale, 0.01);
        EXPECT_NEAR(got.turn, expected.turn, 0.5);
        EXPECT_NEAR(got.opacity, expected.opacity, 0.01);
    }
}

TEST(Caption, NothingIsShownWithoutACaptionPicture) {
    // This drawing function gives nothing, and the caption must then be empty as well, not a blank
    // picture.
    CaptionCache none([](const CaptionPicture::Request&) -> std::optional<Image> { return std::nullopt; });
    EXPECT_FALSE(Renderer::caption(cueOf("hello"), 1, Shot{}, kSource, planOf(Video::Aspect::vertical), none));
}

}  // namespace
}  // namespace tarvi
