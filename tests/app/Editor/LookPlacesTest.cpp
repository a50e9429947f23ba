/*
 * Checks the arithmetic between video time and source time, and the limits for overlay lengths and
 * zooms. Most cases share two cuts, so video second 5 means second 21 of b. The edges matter most:
 * times outside the video, values that are not finite, and missing settings.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/Editor/LookPlaces.h"

namespace tarvi {
namespace {

using LookPlaces::SourcePlace;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Both ids must be defined above the cuts, which copy them when they are initialised in file
// order.
const Uuid a = Uuid::random();
const Uuid b = Uuid::random();
// Two cuts: 10–14 s of a (video 0–4 s), then 20–26 s of b (video 4–10 s).
const std::vector<Cut> cuts{{.source = a, .start = 10, .end = 14}, {.source = b, .start = 20, .end = 26}};

TEST(LookPlaces, VideoTimesLandOnTheirCutsSource) {
    struct Case {
        double t;
        std::optional<SourcePlace> place;
    };
    // At 4 s the next cut already applies. Finite times outside the video are held to its ends, so
    // -3 gives 10 in a and 12 gives 26 in b; infinite ones give nothing.
    for (const auto& [t, place] : {Case{0, SourcePlace{a, 10}}, Case{-3, SourcePlace{a, 10}}, Case{3.5, SourcePlace{a, 13.5}},
                                   Case{4, SourcePlace{b, 20}}, Case{12, SourcePlace{b, 26}}, Case{nan, std::nullopt},
                                   Case{infinity, std::nullopt}, Case{-infinity, std::nullopt}})
        EXPECT_EQ(LookPlaces::place(t, cuts), place) << t;
    EXPECT_EQ(LookPlaces::place(1, {}), std::nullopt);
}

TEST(LookPlaces, SameMomentIsTheSameSourceWithinFiftyMilliseconds) {
    const Shot shot{.source = a, .at = 12};
    EXPECT_TRUE(LookPlaces::sameMoment(shot, {a, 12.04}));
    EXPECT_TRUE(LookPlaces::sameMoment(shot, {a, 11.96}));
    EXPECT_FALSE(LookPlaces::sameMoment(shot, {a, 12.05}));
    EXPECT_FALSE(LookPlaces::sameMoment(shot, {b, 12}));
}

TEST(LookPlaces, ShotInForceIsTheLastStartedOrTheSuppliedSplit) {
    const Shot face{.source = a, .at = 12, .layout = Shot::Layout::face, .zoom = 1.3};
    const Shot content{.source = b, .at = 21, .layout = Shot::Layout::content};
    // Listed against video order on purpose: face starts at video second 2, content at 4 + 1 = 5.
    const std::vector<Shot> shots{content, face};
    EXPECT_EQ(LookPlaces::shotInForce(shots, cuts, 1)->layout, Shot::Layout::split) << "before the first shot";
    EXPECT_EQ(LookPlaces::shotInForce(shots, cuts, 1.9996), face) << "half a millisecond early still counts";
    EXPECT_EQ(LookPlaces::shotInForce(shots, cuts, 4.9), face);
    EXPECT_EQ(LookPlaces::shotInForce(shots, cuts, 5), content);
    // Without cuts there is no place for even the supplied split.
    EXPECT_EQ(LookPlaces::shotInForce(shots, {}, 1), std::nullopt);
}

TEST(LookPlaces, OverlayLengthKeepsInsideTheVideo) {
    struct Case {
        std::optional<double> own;
        double time;
        double length;
    };
    // A 10 s video.
    for (const auto& [own, time, length] : {Case{3, 9, 1}, Case{3, 9.9, 0.2}, Case{0.1, 2, 0.2}, Case{std::nullopt, 2, 3},
                                            Case{std::nullopt, 8, 2}, Case{3, 12, 0.2}, Case{nan, 2, 3}})
        EXPECT_DOUBLE_EQ(LookPlaces::overlayLength(own, 10, time), length) << time;
}

TEST(LookPlaces, PunchZoomFallsBackTo1Point3) {
    // Only a finite zoom above 1 is kept, since 1 or less would not enlarge anything.
    for (const auto& [stored, zoom] : std::vector<std::pair<double, double>>{{0, 1.3}, {1.0, 1.3}, {0.8, 1.3}, {1.5, 1.5},
                                                                               {infinity, 1.3}, {nan, 1.3}})
        EXPECT_EQ(LookPlaces::punchZoom(stored), zoom) << stored;
}

}  // namespace
}  // namespace tarvi
