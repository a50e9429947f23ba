/*
 * Builds small plans, renders single frames of them and probes pixels to pin down what the
 * renderer puts where. A generated source picture, its parts told apart by colour, goes in with a
 * plan and a time; the image that comes out becomes a pixel buffer with rows from the top, read at
 * a few points. Where overlays matter, a painter that draws a magenta marker stands in for the
 * playbook stage, and its noted calls are checked too. Probe points are worked out from the
 * frame's size and the fixture's shapes, so a change to either moves the expected numbers.
 */
#include <gtest/gtest.h>

#include "core/Render/Renderer.h"
#include "core/Render/SplitMix64.h"
#include "core/Render/RenderFixture.h"

namespace tarvi {
namespace {

using namespace renderTest;

// Shared by the shot, its framing and the picture given to render, so that the three belong
// together.
const Uuid kSource = Uuid::random();

// A plan of one shot from 0 to length. The shot's source is overwritten with kSource, so callers
// leave it out; overlays, cues and generated cuts are for the test to add.
Plan planWith(Video::Aspect aspect, Shot shot, double length = 10) {
    Plan plan;
    plan.frame = frameSize(aspect);
    plan.style = CaptionStyle::pop();
    shot.source = kSource;
    plan.shots = {PlacedShot{.start = 0, .end = length, .shot = std::move(shot)}};
    plan.framings[kSource] = Framing();
    return plan;
}

// The overlay holds no real playbook, so it suits tests that pass a painter of their own or ask
// only for the order. Without a kind it counts as an ordinary overlay; the cover flag is left
// unset unless asked for.
PlacedOverlay overlayOf(double start, double end, std::optional<std::string> kind = std::nullopt, bool cover = false) {
    PlacedOverlay placed(start, end, Overlay{}, Book{}, {});
    placed.book.playbook.kind = std::move(kind);
    if (cover) placed.book.playbook.cover = true;
    return placed;
}

// Caption pictures drawn as an opaque green 300 × 100 box, so that where they land is plain.
CaptionCache boxCaptions() {
    // The request is ignored, so neither the text nor the style changes the box's size or colour.
    return CaptionCache([](const CaptionPicture::Request&) -> std::optional<Image> {
        return graphics::constantColour(kGreen).cropped({0, 0, 300, 100});
    });
}

TEST(Renderer, APlanWithoutShotsGivesABlackFrameOfItsSize) {
    Plan plan;
    plan.frame = frameSize(Video::Aspect::portrait);
    CaptionCache captions;
    const Image frame = Renderer::render(sourcePicture(), kSource, plan, 1, captions);
    EXPECT_EQ(frame.extent(), (Rect{0, 0, 1080, 1350}));
    const PixelBuffer pixels = pixelsOf(frame, plan);
    // Two opposite corners and the centre; (1079, 1349) is the last pixel of a 1080 × 1350 frame.
    for (auto [x, y] : {std::pair{0, 0}, {540, 675}, {1079, 1349}}) {
        const Pixel p = at(pixels, x, y);
        // A transparent pixel could also have a colour sum of 0, so the alpha is checked on its
        // own.
        EXPECT_EQ(p.a, 255u);
        EXPECT_EQ(p.r + p.g + p.b, 0u);
    }
}

TEST(Renderer, ASplitShowsTheContentAboveTheSeamAndTheFaceBelow) {
    const Plan plan = planWith(Video::Aspect::vertical, Shot{.layout = Shot::Layout::split});
    CaptionCache captions;
    const PixelBuffer pixels = pixelsOf(Renderer::render(sourcePicture(), kSource, plan, 1, captions), plan);
    EXPECT_TRUE(isRed(at(pixels, 540, 480))) << "the picture's centre at the frame's centre";
    // The seam is at half of 1920, y 960: ten pixels above it there is no face yet, ten below it
    // there is.
    EXPECT_FALSE(isGreen(at(pixels, 100, 950)));
    EXPECT_TRUE(isGreen(at(pixels, 100, 970)));
    EXPECT_TRUE(isGreen(at(pixels, 1000, 1900)));
}

TEST(Renderer, ContentAndFaceLayoutsFillTheFrame) {
    CaptionCache captions;
    const Plan content = planWith(Video::Aspect::vertical, Shot{.layout = Shot::Layout::content});
    const PixelBuffer c = pixelsOf(Renderer::render(sourcePicture(), kSource, content, 1, captions), content);
    // The stripe runs the picture's full height, so red near the top and the bottom shows that the
    // content covers the whole frame, not half of it.
    EXPECT_TRUE(isRed(at(c, 540, 10)));
    EXPECT_TRUE(isRed(at(c, 540, 1910)));
    EXPECT_FALSE(isRed(at(c, 300, 960)));

    const Plan face = planWith(Video::Aspect::vertical, Shot{.layout = Shot::Layout::face});
    const PixelBuffer f = pixelsOf(Renderer::render(sourcePicture(), kSource, face, 1, captions), face);
    for (auto [x, y] : {std::pair{5, 5}, {540, 960}, {1074, 1914}}) EXPECT_TRUE(isGreen(at(f, x, y)));

    // The shot asks for the face and names a playbook, yet a wide frame follows neither. The
    // probes are picture coordinates used unchanged: x 960 falls in the stripe at 950 … 970.
    const Plan wide = planWith(Video::Aspect::horizontal, Shot{.layout = Shot::Layout::face, .playbook = "lay"});
    const PixelBuffer w = pixelsOf(Renderer::render(sourcePicture(), kSource, wide, 1, captions), wide);
    EXPECT_TRUE(isRed(at(w, 960, 540))) << "a wide frame shows the whole picture";
    EXPECT_TRUE(isGreen(at(w, 1500, 800)));
}

TEST(Renderer, APanelReachingOutsideThePictureShowsStretchedEdges) {
    // 100 × 100: the left ten columns red, the rest grey.
    const Image picture = Image(graphics::constantColour(kRed)
                                    .cropped({0, 0, 10, 100})
                                    .composited(graphics::constantColour(kGrey).cropped({0, 0, 100, 100}))
                                    .render({0, 0, 100, 100}));
    // The panel starts 50 pixels left of the picture, so frame x is picture x + 50. The red
    // columns 0 … 10 land at 50 … 60, and the red at x 10 and 20 can only come from the stretched
    // edge; x 90 is picture x 40, which is grey.
    const Image drawn = Renderer::draw(picture, Panel{{-50, -50, 100, 100}, {0, 0, 100, 100}}, 100);
    EXPECT_EQ(drawn.extent(), (Rect{0, 0, 100, 100}));
    const PixelBuffer pixels = drawn.render({0, 0, 100, 100});
    // Steps of 9 from 0 end exactly on 99, so the grid takes in the outermost rows and columns,
    // where a gap would show.
    for (int y = 0; y < 100; y += 9)
        for (int x = 0; x < 100; x += 9) EXPECT_EQ(at(pixels, x, y).a, 255u) << x << "," << y;
    EXPECT_TRUE(isRed(at(pixels, 10, 10)));
    EXPECT_TRUE(isRed(at(pixels, 20, 80)));
    EXPECT_FALSE(isRed(at(pixels, 90, 90)));
}

TEST(Renderer, APanelIsScaledIntoItsPlaceOnTheFrame) {
    // The picture's red stripe (950 … 970) through a panel showing x 900 … 1100 across a
    // 1000-pixel-wide place in the lower half of a 2000-pixel-high frame.
    const Image drawn = Renderer::draw(sourcePicture(), Panel{{900, 0, 200, 1080}, {0, 1000, 1000, 1000}}, 2000);
    // The place is given from the frame's top, the extent from its bottom: 2000 - 1000 - 1000 = 0.
    EXPECT_EQ(drawn.extent(), (Rect{0, 0, 1000, 1000}));
    const PixelBuffer pixels = drawn.render({0, 0, 1000, 1000});
    // 200 picture pixels across 1000 make a scale of 5, so the stripe lands at (950 - 900) × 5 =
    // 250 to (970 - 900) × 5 = 350. The probes at 240 and 360 miss it by ten pixels on either
    // side.
    EXPECT_TRUE(isRed(at(pixels, 300, 500)));
    EXPECT_TRUE(isRed(at(pixels, 340, 500)));
    EXPECT_FALSE(isRed(at(pixels, 240, 500)));
    EXPECT_FALSE(isRed(at(pixels, 360, 500)));
}

TEST(Renderer, AShotWithoutAPictureIsBlackUnderItsOverlays) {
    Plan plan = planWith(Video::Aspect::vertical, Shot{});
    plan.overlays = {overlayOf(0, 5)};
    CaptionCache captions;
    const MarkerPainter painter;
    const PixelBuffer pixels = pixelsOf(Renderer::render(std::nullopt, std::nullopt, plan, 1, captions, painter), plan);
    // The marker's centre: 200 above the middle of a 1920-high frame is y 760. It covers y 660 …
    // 860, so the probe at y 1500 sees only the base.
    EXPECT_TRUE(isMagenta(at(pixels, 540, 760)));
    const Pixel black = at(pixels, 540, 1500);
    EXPECT_EQ(black.r + black.g + black.b, 0u);
    EXPECT_EQ(black.a, 255u);
}

TEST(Renderer, GeneratorOverlaysGoByLaneThenTheOthersInPlanOrder) {
    Plan plan;
    plan.overlays = {overlayOf(1, 9), overlayOf(5, 10, "generator"), overlayOf(0, 8, "generator")};
    // At 6 s all three overlays play. The generators come first although the plan lists an
    // ordinary one before them, and between them the earlier start takes the lower lane. The
    // result points into plan.overlays, so the checks compare addresses and the list must not
    // change meanwhile.
    const auto order = Renderer::overlayOrder(plan, 6);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &plan.overlays[2]) << "B takes lane 0";
    EXPECT_EQ(order[1], &plan.overlays[1]) << "A takes lane 1";
    EXPECT_EQ(order[2], &plan.overlays[0]);

    EXPECT_EQ(Renderer::overlayOrder(plan, 8), (std::vector<const PlacedOverlay*>{&plan.overlays[1], &plan.overlays[0]}))
        << "an overlay ending at t is gone";
    EXPECT_EQ(Renderer::overlayOrder(plan, 0), (std::vector<const PlacedOverlay*>{&plan.overlays[2]}))
        << "one starting at t is there";
}

TEST(Renderer, ACoverOverlayLiesOverTheCaptionAndAnOrdinaryOneUnderIt) {
    Plan plan = planWith(Video::Aspect::vertical, Shot{});
    // With the seam setting off, the caption's height comes from style.y below.
    plan.style.seam = false;
    plan.style.y = 760.0 / 1920;  // the caption box over the marker's centre
    plan.cues = {CaptionCue{.start = 0, .end = 5, .text = "hello"}};
    plan.style.motion = "none";
    CaptionCache captions = boxCaptions();
    const MarkerPainter painter;
    plan.overlays = {overlayOf(0, 5)};
    // The 300 × 100 box and the 200 × 200 marker share the centre (540, 760), so the colour there
    // tells which was drawn last.
    EXPECT_TRUE(isGreen(at(pixelsOf(Renderer::render(std::nullopt, kSource, plan, 1, captions, painter), plan), 540, 760)));
    plan.overlays = {overlayOf(0, 5, std::nullopt, true)};
    EXPECT_TRUE(isMagenta(at(pixelsOf(Renderer::render(std::nullopt, kSource, plan, 1, captions, painter), plan), 540, 760)));
}

TEST(Renderer, AMovedOverlayIsDrawnAloneThenPlacedScaledAndTurned) {
    Plan plan = planWith(Video::Aspect::vertical, Shot{});
    PlacedOverlay overlay = overlayOf(0, 5);
    overlay.overlay.move = Move{.from = Placement{.x = 0.5, .y = 0.5, .scale = 1, .rotation = 90}};
    plan.overlays = {overlay};
    CaptionCache captions;
    const MarkerPainter painter;
    const PixelBuffer turned = pixelsOf(Renderer::render(std::nullopt, kSource, plan, 1, captions, painter), plan);
    ASSERT_EQ(painter.calls.size(), 1u);
    // A moved overlay needs a canvas of its own: drawn straight over the picture below, it would
    // carry that picture along when it is turned and scaled.
    EXPECT_TRUE(painter.calls[0].ownCanvas);
    // The marker's centre is 200 above the frame's centre (540, 960); a clockwise quarter turn
    // takes it 200 to the right, to (740, 960), and leaves its old place empty.
    EXPECT_TRUE(isMagenta(at(turned, 740, 960))) << "a quarter turn clockwise about the centre";
    EXPECT_FALSE(isMagenta(at(turned, 540, 760)));

    plan.overlays[0].overlay.move = Move{.from = Placement{.x = 0.25, .y = 0.75, .scale = 0.5}};
    const PixelBuffer moved = pixelsOf(Renderer::render(std::nullopt, kSource, plan, 1, captions, painter), plan);
    // The frame's centre goes to (270, 1440); the marker, 200 above it, comes along at half size.
    EXPECT_TRUE(isMagenta(at(moved, 270, 1340)));
    // At half size the square is 100 wide and reaches 50 from its centre: 45 is inside, 55
    // outside.
    EXPECT_TRUE(isMagenta(at(moved, 270 + 45, 1340 + 45)));
    EXPECT_FALSE(isMagenta(at(moved, 270 + 55, 1340)));
}

TEST(Renderer, ALayoutPlaybookIsDrawnByTheStageOnTallFramesWithAPicture) {
    Book book;
    // The param's own value, 0.6, differs from the 0.5 expected below, so the check shows that the
    // stage does not simply get the book's default.
    book.playbook.params = std::map<std::string, Playbook::Param>{{"split", Playbook::Param{.value = "0.6"}}};
    Plan plan = planWith(Video::Aspect::vertical, Shot{.zoom = 2, .focus = 0.3, .move = "push", .playbook = "lay"});
    plan.shots[0].start = 2;
    plan.shots[0].end = 2.05;
    plan.layouts["lay"] = book;
    CaptionCache captions;
    const MarkerPainter painter;
    // The frame is not looked at: render calls the painter while it puts the image together, so
    // the call is noted before any pixel is read.
    Renderer::render(sourcePicture(), kSource, plan, 2.02, captions, painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    const auto& call = painter.calls[0];
    EXPECT_TRUE(call.withSource);
    EXPECT_FALSE(call.ownCanvas);
    EXPECT_DOUBLE_EQ(call.placed.start, 2);
    // The shot lasts only 0.05 s, but the placed span is stretched to 0.1 s, while the overlay's
    // length keeps the shot's real 0.05.
    EXPECT_DOUBLE_EQ(call.placed.end, 2.1);
    EXPECT_NEAR(call.placed.overlay.length, 0.05, 1e-12);
    EXPECT_EQ(call.placed.overlay.playbook, "lay");
    EXPECT_EQ(call.placed.overlay.version, 1);
    EXPECT_EQ(call.placed.overlay.source, kSource);
    EXPECT_EQ(call.placed.values.at("split"), "0.5");
    EXPECT_DOUBLE_EQ(call.placed.zoom, plan.shots[0].zoom(2.02));
    EXPECT_EQ(call.placed.focus, 0.3);

    // The painter is shared, so the first call has to go before an empty list can mean anything.
    painter.calls.clear();
    Renderer::render(std::nullopt, kSource, plan, 2.02, captions, painter);
    EXPECT_TRUE(painter.calls.empty()) << "without a picture the black base stays";
}

TEST(Renderer, AGeneratedCutIsDrawnWithoutFootageAndComesInWithItsShotsTransition) {
    Plan plan = planWith(Video::Aspect::vertical, Shot{.transition = "dip"});
    plan.generated = {overlayOf(0, 5)};
    // Set apart from the default so that the framing check below can tell the source's framing
    // from a plain one.
    plan.framings[kSource].split = 0.3;
    CaptionCache captions;
    const MarkerPainter painter;
    const PixelBuffer half = pixelsOf(Renderer::render(sourcePicture(), kSource, plan, 0.15, captions, painter), plan);
    ASSERT_EQ(painter.calls.size(), 1u);
    // The picture is handed to render, yet the generated cut gets neither it nor its source's
    // framing.
    EXPECT_FALSE(painter.calls[0].withSource);
    EXPECT_EQ(painter.calls[0].framing, Framing());
    const Pixel dimmed = at(half, 540, 760);
    // At 0.15 s the dip has let half the light through: 0.9 × 255 × 0.5 is about 115.
    EXPECT_NEAR(double(dimmed.r), 0.9 * 255 * 0.5, 4) << "half way out of black";

    plan.shots[0].implicit = true;
    // isMagenta wants red and blue above 150, which the half-dimmed marker at about 115 would not
    // reach.
    EXPECT_TRUE(isMagenta(at(pixelsOf(Renderer::render(sourcePicture(), kSource, plan, 0.15, captions, painter), plan), 540, 760)))
        << "an implicit shot never shows a transition";
}

TEST(Renderer, AShakeJoltsThePictureAndDiesAwayWithinItsFirstSecond) {
    CaptionCache captions;
    const Plan still = planWith(Video::Aspect::vertical, Shot{.layout = Shot::Layout::content});
    const Plan shaken = planWith(Video::Aspect::vertical, Shot{.layout = Shot::Layout::content, .move = "shake"});
    // Each call renders from a fresh picture, so equal pixels cannot come from a shared image.
    const auto frameAt = [&](const Plan& plan, double t) {
        return pixelsOf(Renderer::render(sourcePicture(), kSource, plan, t, captions), plan);
    };
    // Whole buffers are compared: by 1 s nothing of the shake may be left, not even a shift of
    // part of a pixel.
    EXPECT_EQ(frameAt(shaken, 1.0).pixels(), frameAt(still, 1.0).pixels());
    EXPECT_NE(frameAt(shaken, 0).pixels(), frameAt(still, 0).pixels());
    // The jolt has to follow from the plan and the time alone; a random state carried from one
    // render to the next would make these two differ.
    EXPECT_EQ(frameAt(shaken, 0.01).pixels(), frameAt(shaken, 0.01).pixels()) << "the same moment, the same jolt";
}

}  // namespace
}  // namespace tarvi
