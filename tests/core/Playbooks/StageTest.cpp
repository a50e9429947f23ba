/*
 * Checks how a placement's time and a layer's fields turn into a drawn frame. Playbooks are
 * written as short JSON texts, placed on a timeline and drawn, mostly over a plain colour, after
 * which single pixels tell whether a layer is there. The plan is 200 × 400, so fractions in the
 * JSON convert easily to pixels: layers count y from the top, rendered rectangles from the bottom.
 * The last test repeats one frame on several threads and compares it whole.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/Playbooks/Stage.h"
#include "platform/graphics/Generators.h"
#include "tests/core/Playbooks/StageTesting.h"

namespace tarvi::Stage {
namespace {

using graphics::Image;
namespace Pixel = graphics::Pixel;

// The four starts cover both sides of the mapping: 2.8 and 2.7 lie close to the end of the 3
// seconds, 1 and 1.5 well before it.
constexpr const char* kThreeSeconds = R"({"name": "T", "length": 3, "layers": [
    {"shape": "rect", "from": 2.8}, {"shape": "rect", "from": 2.7}, {"shape": "rect", "from": 1},
    {"shape": "rect", "from": 1.5}]})";

TEST(Stage, LayersStartOnThePlacementsTimeline) {
    const PlacedOverlay ten = testing::placed(kThreeSeconds, 0, 10);
    const auto& layers = ten.book.playbook.layers;
    // Times near the playbook's end keep their distance from the placement's end: 2.8 is 0.2
    // before 3, so it lands at 10 - 0.2 = 9.8. The start at 1 stays where it is.
    EXPECT_NEAR(layerStart(ten, layers[0]), 9.8, 1e-12);
    EXPECT_NEAR(layerStart(ten, layers[1]), 9.7, 1e-12);
    EXPECT_EQ(layerStart(ten, layers[2]), 1);
    const PlacedOverlay one = testing::placed(kThreeSeconds, 0, 1);
    // In a placement shorter than the playbook the start keeps its share of the length: 1.5 of 3
    // seconds becomes 0.5 of 1.
    EXPECT_NEAR(layerStart(one, layers[3]), 0.5, 1e-12);
    // Stretching spreads all of the playbook over the placement, so 1.5 moves to 1.5 × 10 / 3 = 5.
    // The copy leaves the unstretched placement as it was.
    PlacedOverlay stretched = ten;
    stretched.overlay.stretch = true;
    EXPECT_NEAR(layerStart(stretched, layers[3]), 5, 1e-12);
}

// Whether the frame's middle shows white (the layer is on) over black.
bool whiteAt(const PlacedOverlay& placement, double time, double x = 100, double y = 200) {
    const StagePlan plan = testing::smallPlan();
    const Image black = graphics::constantColour({0, 0, 0, 1});
    const Image drawn = draw(placement, time, black, std::nullopt, Framing{}, plan);
    // One pixel is enough, and the red channel alone tells white from black. The default point is
    // the centre of the 200 × 400 frame.
    return Pixel::red(drawn.render({x, y, 1, 1}).at(0, 0)) > 128;
}

TEST(Stage, LayerWindowsFollowTheTimeMapping) {
    struct Case {
        std::string layer;
        double end;
        bool stretch;
        double time;
        bool on;
    };
    // Most pairs sit 0.01 seconds before a start and exactly on it, which fixes the start as
    // belonging to the window. For "to" the times lie on either side of 0.2, leaving the exact end
    // open.
    const Case cases[] = {
        {R"("from": 2.8)", 10, false, 9.79, false}, {R"("from": 2.8)", 10, false, 9.8, true},
        {R"("from": 2.7)", 10, false, 9.69, false}, {R"("from": 2.7)", 10, false, 9.7, true},
        {R"("from": 1)", 10, false, 0.99, false},   {R"("from": 1)", 10, false, 1, true},
        {R"("to": 0.2)", 10, false, 0.19, true},    {R"("to": 0.2)", 10, false, 0.21, false},
        {R"("from": 1.5)", 1, false, 0.49, false},  {R"("from": 1.5)", 1, false, 0.5, true},
        {R"("from": 1.5)", 10, true, 4.99, false},  {R"("from": 1.5)", 10, true, 5, true},
        {R"("from": 0)", 10, false, 9.99, true},
    };
    for (const Case& c : cases) {
        // The case's field is spliced into a white rectangle that fills the frame, so the middle
        // pixel depends on the time window alone.
        PlacedOverlay placement = testing::placed(
            R"({"name": "T", "length": 3, "layers": [{"shape": "rect", "color": "FFFFFF", "fill": true, )" + c.layer + "}]}",
            0, c.end);
        placement.overlay.stretch = c.stretch;
        EXPECT_EQ(whiteAt(placement, c.time), c.on) << c.layer << " at " << c.time << " of " << c.end;
    }
}

TEST(Stage, KeyframesFreezeDuringALongHoldAndPlayTheirEndInTheExit) {
    // The key clock runs with the playbook clock: a square that moves across from 0 to 3 s
    // stands where the exit begins (2.7 s) through a 10 s placement's middle.
    const PlacedOverlay placement = testing::placed(R"({"name": "K", "length": 3, "layers": [
        {"shape": "rect", "color": "FFFFFF", "w": 0.1, "h": 0.05, "y": 0.5,
         "keys": [{"t": 0, "x": 0}, {"t": 3, "x": 1, "ease": "linear"}]}]})",
                                                    0, 10);
    // The clock rests at 2.7, so x = 2.7 / 3 = 0.9, or pixel 180. A clock stretched over the 10
    // seconds would read 1.5 here and put the square at pixel 100.
    EXPECT_TRUE(whiteAt(placement, 5, 0.9 * 200, 200));
    EXPECT_TRUE(whiteAt(placement, 9, 0.9 * 200, 200));
    EXPECT_FALSE(whiteAt(placement, 9, 0.5 * 200, 200));
    // The exit starts at 9.7, so 9.85 reads 2.85 on the playbook clock and the square has moved on
    // to 0.95.
    EXPECT_TRUE(whiteAt(placement, 9.85, 0.95 * 200, 200));
}

TEST(Stage, OpacityFadesOnlyBelowNearlyWhole) {
    const auto alphaWith = [](double opacity) {
        const PlacedOverlay placement = testing::placed(
            R"({"name": "O", "layers": [{"shape": "rect", "color": "FFFFFF", "fill": true, "opacity": )" +
            std::to_string(opacity) + "}]}");
        // With an empty picture below, the alpha read back is the layer's own.
        const Image drawn = draw(placement, 1, Image(), std::nullopt, Framing{}, testing::smallPlan());
        return Pixel::alpha(drawn.render({10, 10, 1, 1}).at(0, 0));
    };
    EXPECT_EQ(alphaWith(0.9995), 255u);
    EXPECT_LT(alphaWith(0.99), 255u);
    // Half of 255 is 127.5, so the tolerance accepts rounding either way.
    EXPECT_NEAR(alphaWith(0.5), 128, 1);
}

TEST(Stage, PlacesLayersByTheirCentreFromTheTopLeft) {
    // A white square a tenth of the width wide, centred 25 % across and 75 % down.
    const PlacedOverlay placement = testing::placed(
        R"({"name": "P", "layers": [{"shape": "rect", "color": "FFFFFF", "w": 0.1, "x": 0.25, "y": 0.75}]})");
    const Image drawn = draw(placement, 1, graphics::constantColour({0, 0, 0, 1}), std::nullopt, Framing{}, testing::smallPlan());
    EXPECT_EQ(drawn.extent(), (graphics::Rect{0, 0, 200, 400}));
    // y-up: 75 % down is 100 pixels above the bottom.
    EXPECT_EQ(Pixel::red(drawn.render({50, 100, 1, 1}).at(0, 0)), 255u);
    // This pixel would be white if y were counted from the bottom.
    EXPECT_EQ(Pixel::red(drawn.render({50, 300, 1, 1}).at(0, 0)), 0u);
    // The square is 20 pixels wide around 50 and ends at 60, so 61 is just outside.
    EXPECT_EQ(Pixel::red(drawn.render({61, 100, 1, 1}).at(0, 0)), 0u);
}

TEST(Stage, SoundLayersAndEmptyPlaybooksDrawNothing) {
    const Image below = graphics::constantColour({0, 0, 1, 1});
    const PlacedOverlay empty = testing::placed(R"({"name": "E", "layers": []})");
    const Image drawn = draw(empty, 1, below, std::nullopt, Framing{}, testing::smallPlan());
    // Even without layers the result has the plan's frame as its extent.
    EXPECT_EQ(drawn.extent(), (graphics::Rect{0, 0, 200, 400}));
    const PlacedOverlay sound = testing::placed(
        R"({"name": "S", "layers": [{"sound": "a.wav", "fill": true}]})");
    EXPECT_EQ(Pixel::blue(draw(sound, 1, below, std::nullopt, Framing{}, testing::smallPlan()).render({5, 5, 1, 1}).at(0, 0)), 255u);
}

TEST(Stage, AnEmptyCanvasHoldsTheLayersAloneWhileUnderShowsThePictureBelow) {
    const PlacedOverlay placement = testing::placed(
        R"({"name": "U", "layers": [{"slot": "under", "w": 0.5, "x": 0.25}]})");
    const Image below = graphics::constantColour({0, 1, 0, 1});
    // The last argument replaces the canvas the layers are laid on, while the picture below still
    // feeds the "under" slot. At half width around x = 50 the slot covers 0 to 100, so pixel 20 is
    // green and 180 stays transparent.
    const Image drawn = draw(placement, 1, below, std::nullopt, Framing{}, testing::smallPlan(), Image());
    EXPECT_EQ(Pixel::green(drawn.render({20, 200, 1, 1}).at(0, 0)), 255u);
    EXPECT_EQ(Pixel::alpha(drawn.render({180, 200, 1, 1}).at(0, 0)), 0u);
}

}  // namespace
}  // namespace tarvi::Stage

namespace tarvi::Stage {
namespace {

TEST(Stage, DrawsOnSeveralThreadsAtOnce) {
    // Letters, particles and a shape share the media cache; every thread must draw the same frame.
    const PlacedOverlay placement = testing::placed(R"({"name": "M", "length": 2, "layers": [
        {"shape": "round", "color": "3366FF", "w": 0.5, "hold": "pulse"},
        {"text": "Hello", "size": 40, "in": "pop"},
        {"particles": "♥,★", "drift": "float", "count": 30, "w": 0.05}]})");
    const StagePlan plan = testing::smallPlan();
    const auto frameAt = [&](double t) {
        return draw(placement, t, graphics::constantColour({0, 0, 0, 1}), std::nullopt, Framing{}, plan).render({0, 0, 200, 400}).pixels();
    };
    // The reference frame is finished before any thread starts.
    const auto expected = frameAt(1.3);
    std::vector<std::thread> threads;
    std::atomic<int> same{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            // Each thread adds up to 5 matches, and the counter is atomic because all four add to
            // it. Full agreement is 4 × 5 = 20.
            for (int n = 0; n < 5; ++n) same += frameAt(1.3) == expected ? 1 : 0;
        });
    // Joining comes before the count is read, and a thread still joinable when destroyed would end
    // the program.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(same.load(), 20);
}

}  // namespace
}  // namespace tarvi::Stage
