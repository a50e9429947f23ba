/*
 * Checks how a look's shots, given in source time, become spans of the video, and how a placed
 * shot's zoom and focus change over its span. PlacedShot::place maps each shot through the cuts
 * that play its moment, and each span lasts until the next shot or the video's end. The later
 * tests place one moving shot over 10 … 14 s and ask it for its zoom or its moved shot at a time.
 * The shake is computed from SplitMix64 draws, so the tests can repeat the same arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Render/PlacedShot.h"
#include "core/Render/SplitMix64.h"

namespace tarvi {
namespace {

struct Footage {
    // Has to stay declared above the cuts, whose initialiser reads it: members are initialised in
    // the order they are declared.
    Uuid source = Uuid::random();
    // Two cuts of the source: 0 … 4 then 20 … 26, a video of 10 s.
    std::vector<Cut> cuts{Cut{.source = source, .start = 0, .end = 4}, Cut{.source = source, .start = 20, .end = 26}};

    // The time is in the source, not the video: 22 here is played at 4 + (22 − 20) = 6.
    Shot shotAt(double at) const { return Shot{.source = source, .at = at, .layout = Shot::Layout::face}; }
};

TEST(PlacedShot, ALookWithoutShotsGetsOneImplicitShot) {
    const Footage footage;
    const auto placed = PlacedShot::place({}, footage.cuts);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(placed[0].implicit);
    EXPECT_EQ(placed[0].start, 0);
    EXPECT_EQ(placed[0].end, 10);
    EXPECT_EQ(placed[0].shot.source, footage.source);
    EXPECT_EQ(placed[0].shot.at, 0);
    EXPECT_EQ(placed[0].shot.layout, Shot::Layout::split);
    EXPECT_EQ(placed[0].shot.zoom, 1);
    EXPECT_FALSE(placed[0].shot.focus || placed[0].shot.move || placed[0].shot.ease || placed[0].shot.playbook);
    // The implicit shot gets a new id at each placing, so it can't be recognised by id from one
    // placing to the next.
    EXPECT_NE(PlacedShot::place({}, footage.cuts)[0].shot.id, placed[0].shot.id);
}

TEST(PlacedShot, NoCutsPlaceNothing) {
    const Footage footage;
    EXPECT_TRUE(PlacedShot::place({footage.shotAt(10)}, {}).empty());
}

// A first shot at 0.0008 s counts as being at the start and keeps that time instead of moving to
// 0. At 0.002 s the gap is filled by an implicit shot.
TEST(PlacedShot, AShotVeryNearTheStartNeedsNoImplicitShot) {
    const Footage footage;
    const auto near = PlacedShot::place({footage.shotAt(0.0008)}, footage.cuts);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_FALSE(near[0].implicit);
    EXPECT_EQ(near[0].start, 0.0008);

    const auto later = PlacedShot::place({footage.shotAt(0.002)}, footage.cuts);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_TRUE(later[0].implicit);
    EXPECT_EQ(later[0].end, 0.002);
    EXPECT_EQ(later[1].start, 0.002);
    EXPECT_EQ(later[1].end, 10);
}

TEST(PlacedShot, ShotsFollowTheirFootageInVideoOrder) {
    const Footage footage;
    const Shot second = footage.shotAt(22);
    const Shot first = footage.shotAt(0);
    // No cut plays 16 s, which lies between the two, so this shot is not placed.
    const Shot unplayed = footage.shotAt(16);
    const auto placed = PlacedShot::place({second, unplayed, first}, footage.cuts);
    EXPECT_EQ(placed, (std::vector<PlacedShot>{{0, 6, first}, {6, 10, second}}));
}

TEST(PlacedShot, OfShotsAtOneMomentOnlyTheLastInTheLookIsPlaced) {
    const Footage footage;
    const Shot earlier = footage.shotAt(2);
    const Shot later = footage.shotAt(2);
    const auto placed = PlacedShot::place({footage.shotAt(0), earlier, later}, footage.cuts);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1], (PlacedShot{2, 10, later}));
}

TEST(PlacedShot, AShotPlayedByTwoCutsIsPlacedTwice) {
    Footage footage;
    footage.cuts.push_back(Cut{.source = footage.source, .start = 1, .end = 3});  // plays 1 … 3 again from 10
    const Shot opening = footage.shotAt(0);
    const Shot repeated = footage.shotAt(2);
    const auto placed = PlacedShot::place({opening, repeated}, footage.cuts);
    // The third cut plays 1 … 3 of the source at 10 … 12, so source time 2 comes round again at
    // 11. The shot placed at 2 holds across the cut until then. The opening shot's moment, 0, is
    // not in the third cut and is placed once.
    EXPECT_EQ(placed, (std::vector<PlacedShot>{{0, 2, opening}, {2, 11, repeated}, {11, 12, repeated}}));
}

TEST(PlacedShot, SpansOfHalfAMillisecondOrLessAreDropped) {
    const Footage footage;
    const Shot brief = footage.shotAt(0);
    // Leaves the first shot a span of exactly 0.0005 s, which is still dropped.
    const Shot next = footage.shotAt(0.0005);
    const auto placed = PlacedShot::place({brief, next}, footage.cuts);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].shot, next);
}

// A moving shot placed as a look's shots are: at 10 s of a 14 s video of one cut, so that it holds
// from 10 to the video's end at 14.
PlacedShot moving(std::optional<std::string> move, double zoom, std::optional<double> focus = std::nullopt,
                  std::optional<std::string> ease = "linear") {
    // The shot starts at 10, so an implicit one covers 0 … 10 and the wanted shot is the last.
    // With the linear ease, progress is (t − 10) / 4.
    const Uuid source = Uuid::random();
    const Shot shot{.source = source, .at = 10, .zoom = zoom, .focus = focus, .move = std::move(move), .ease = std::move(ease)};
    const auto placed = PlacedShot::place({shot}, {Cut{.source = source, .start = 0, .end = 14}});
    EXPECT_EQ(placed.size(), 2u) << "an implicit shot, then the moving one";
    return placed.back();
}

TEST(PlacedShot, ZoomFollowsTheMove) {
    struct Case {
        std::optional<std::string> move;
        double zoom;
        double t;
        double expected;
    };
    // A push goes from 1 to the shot's zoom and a pull goes back, both at 1.5 halfway to 2. Drift
    // adds 8 % by the end: 1.5 × 1.08 = 1.62. Pans raise a zoom of 1 to 1.2, but leave 1.5 alone.
    // An unknown move keeps the zoom.
    for (const auto& [move, zoom, t, expected] : std::vector<Case>{
             {std::nullopt, 1.4, 12, 1.4},
             {"push", 2, 10, 1},
             {"push", 2, 12, 1.5},
             {"push", 2, 14, 2},
             {"push", 2, 20, 2},  // progress is clamped
             {"pull", 2, 10, 2},
             {"pull", 2, 14, 1},
             {"drift", 1.5, 14, 1.62},
             {"pan-left", 1.0, 12, 1.2},
             {"pan-right", 1.5, 12, 1.5},
             {"wobble", 1.3, 12, 1.3},
         }) {
        EXPECT_NEAR(moving(move, zoom).zoom(t), expected, 1e-12) << move.value_or("none") << " at " << t;
    }
}

TEST(PlacedShot, AShortShotMovesOverAHundredthOfASecond) {
    PlacedShot shot = moving("push", 2);
    // The span is 0.002 s but progress is measured over 0.01 s, so 0.005 s in is halfway. Over the
    // span itself the push would already have reached 2.
    shot.end = shot.start + 0.002;
    EXPECT_NEAR(shot.zoom(10.005), 1.5, 1e-12);
}

TEST(PlacedShot, PansMoveTheFocusAndOtherMovesLeaveTheShot) {
    struct Case {
        const char* move;
        double t;
        double focus;
    };
    // The start, middle and end of the shot's 10 … 14 s: the two pans only agree in the middle.
    for (const auto& [move, t, focus] : {
             Case{"pan-left", 10, 0.85},
             Case{"pan-left", 12, 0.5},
             Case{"pan-left", 14, 0.15},
             Case{"pan-right", 10, 0.15},
             Case{"pan-right", 12, 0.5},
             Case{"pan-right", 14, 0.85},
         }) {
        const auto moved = moving(move, 1).moved(t).focus;
        ASSERT_TRUE(moved) << move << " at " << t;
        EXPECT_NEAR(*moved, focus, 1e-12) << move << " at " << t;
    }
    for (const auto& move : std::vector<std::optional<std::string>>{"push", "drift", std::nullopt}) {
        const PlacedShot shot = moving(move, 2, 0.4);
        // The whole shot comes back equal, focus included: these moves change just the zoom.
        EXPECT_EQ(shot.moved(12), shot.shot);
    }
}

TEST(PlacedShot, AMoveRunsAlongTheShotsEase) {
    struct Case {
        std::optional<std::string> ease;
        double t;  // in the shot's 10 … 14 s
        double progress;
    };
    // At 11.2 the linear progress is 0.3, and the smooth curve gives 0.3² × (3 − 2 × 0.3) = 0.216.
    // Snap at halfway matches 1 − 0.5³ = 0.875. A name that isn't known falls back to the smooth
    // curve.
    for (const auto& [ease, t, progress] : {
             Case{std::nullopt, 11.2, 0.216},  // the smooth curve
             Case{"linear", 11.2, 0.3},
             Case{"snap", 12, 0.875},
             Case{"Linear", 11.2, 0.216},  // names compare exactly
             Case{"bounce", 11.2, 0.216},
         }) {
        const std::string name = ease.value_or("no ease");
        EXPECT_NEAR(moving("push", 2, std::nullopt, ease).zoom(t), 1 + progress, 1e-12) << name;
        EXPECT_NEAR(moving("pull", 2, std::nullopt, ease).zoom(t), 2 - progress, 1e-12) << name;
        EXPECT_NEAR(moving("drift", 1.5, std::nullopt, ease).zoom(t), 1.5 * (1 + 0.08 * progress), 1e-12) << name;
        EXPECT_NEAR(*moving("pan-left", 1, std::nullopt, ease).moved(t).focus, 0.85 - 0.7 * progress, 1e-12) << name;
        EXPECT_NEAR(*moving("pan-right", 1, std::nullopt, ease).moved(t).focus, 0.15 + 0.7 * progress, 1e-12) << name;
    }
}

TEST(SplitMix64, MatchesThePublishedGenerator) {
    EXPECT_EQ(SplitMix64::firstDraw(0), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(SplitMix64::unit(0), 0.0);
    // The largest 64-bit value must still stay below 1. Converting it to double and dividing by
    // 2^64 would round up to exactly 1.
    EXPECT_LT(SplitMix64::unit(~0ULL), 1.0);
}

TEST(PlacedShot, ShakeJittersAroundTheFocusAndSettles) {
    const PlacedShot plain = moving("shake", 1);
    // At the start the jitter is the first draw of step 0, at full strength.
    const double u = SplitMix64::unit(SplitMix64::firstDraw(1323466));
    EXPECT_DOUBLE_EQ(*plain.moved(10).focus, 0.5 + (u - 0.5) * 0.25);
    // Within one 24th of a second the draw stays; only the decay changes.
    EXPECT_DOUBLE_EQ(*plain.moved(10.02).focus, 0.5 + (1 - 0.02 / 0.8) * (u - 0.5) * 0.25);
    // At 0.1 s, 0.1 × 24 = 2.4 puts the time in step 2, and each step moves the seed on by 104729.
    // The strength has fallen to 1 − 0.1 / 0.8 = 0.875.
    const double u2 = SplitMix64::unit(SplitMix64::firstDraw(1323466 + 2 * 104729));
    EXPECT_DOUBLE_EQ(*plain.moved(10.1).focus, 0.5 + (1 - 0.1 / 0.8) * (u2 - 0.5) * 0.25);
    // A draw lies within 0.5 of its middle, so the jitter is at most 0.5 × 0.25 = 0.125. Asking
    // twice must give the same shot, since the jitter depends on the time and not on earlier
    // calls.
    for (double t = 10; t < 10.8; t += 0.01) {
        EXPECT_LE(std::abs(*plain.moved(t).focus - 0.5), 0.125);
        EXPECT_EQ(plain.moved(t), plain.moved(t));
    }
    // From 0.8 s on the focus is exactly the shot's own, or the middle when it has none.
    EXPECT_EQ(plain.moved(10.8).focus, 0.5);
    EXPECT_EQ(moving("shake", 1, 0.3).moved(13).focus, 0.3);
}

}  // namespace
}  // namespace tarvi
