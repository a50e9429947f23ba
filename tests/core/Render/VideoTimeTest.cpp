#include <gtest/gtest.h>

#include "core/Render/VideoTime.h"

namespace tarvi {
namespace {

std::vector<Cut> cutsOf(const Uuid& source, std::initializer_list<std::pair<double, double>> spans) {
    std::vector<Cut> cuts;
    for (const auto& [start, end] : spans) cuts.push_back(Cut{.source = source, .start = start, .end = end});
    return cuts;
}

TEST(VideoTime, StartsAreRunningSumsOfLengths) {
    const Uuid source = Uuid::random();
    EXPECT_EQ(VideoTime::starts(cutsOf(source, {{10, 12}, {0, 3}, {20, 25}})), (std::vector<double>{0, 2, 5}));
    EXPECT_TRUE(VideoTime::starts({}).empty());
}

TEST(VideoTime, LocateFindsTheCutAndSourceTime) {
    const Uuid source = Uuid::random();
    const auto cuts = cutsOf(source, {{10, 12}, {0, 3}, {20, 25}});
    struct Case {
        double t;
        VideoTime::Location expected;
    };
    for (const auto& [t, expected] : std::vector<Case>{
             {0, {0, 10}},
             {1.5, {0, 11.5}},
             {2.0, {1, 0}},   // a boundary belongs to the later cut, at its start
             {4, {1, 2}},
             {12, {2, 25}},   // past the end: the last cut at its end
             {10, {2, 25}},
             {-1, {0, 10}},   // before the start: the first cut at its start
         }) {
        EXPECT_EQ(VideoTime::locate(t, cuts), expected) << t;
    }
    EXPECT_FALSE(VideoTime::locate(1, {}));
}

TEST(VideoTime, LocateOnCutsOfNoLengthGivesTheLastFromZeroOn) {
    const Uuid source = Uuid::random();
    const auto cuts = cutsOf(source, {{1, 1}, {4, 4}});
    EXPECT_EQ(VideoTime::locate(0, cuts), (VideoTime::Location{1, 4}));
    EXPECT_EQ(VideoTime::locate(7, cuts), (VideoTime::Location{1, 4}));
    EXPECT_EQ(VideoTime::locate(-0.5, cuts), (VideoTime::Location{0, 1}));
}

TEST(VideoTime, LocatingOverTheStartsAgreesWithTheRunningSum) {
    const Uuid source = Uuid::random();
    for (const auto& cuts : {cutsOf(source, {{10, 12}, {0, 3}, {20, 25}}), cutsOf(source, {{1, 1}, {4, 4}}),
                             cutsOf(source, {{0.1, 0.2}, {5, 5}, {0.3, 0.4}, {7, 7.7}}), cutsOf(source, {{3, 9}})}) {
        const auto starts = VideoTime::starts(cuts);
        for (const double t : {-1.0, 0.0, 0.05, 0.1, 0.2, 0.8, 1.5, 2.0, 4.0, 5.0, 6.0, 12.0})
            EXPECT_EQ(VideoTime::locate(t, cuts, starts), VideoTime::locate(t, cuts)) << t;
    }
    EXPECT_FALSE(VideoTime::locate(1, {}, {}));
}

TEST(VideoTime, OnVideoUsesAWindowOneMillisecondEarly) {
    const Uuid source = Uuid::random();
    const Uuid other = Uuid::random();
    // [other 0…1] [source 10…12] [source 12…15] [source 30…31]
    auto cuts = cutsOf(source, {{10, 12}, {12, 15}, {30, 31}});
    cuts.insert(cuts.begin(), Cut{.source = other, .start = 0, .end = 1});
    struct Case {
        double t;
        std::optional<double> expected;
    };
    for (const auto& [t, expected] : std::vector<Case>{
             {9.9995, 1},          // just before the cut's start: its video start
             {11, 2},
             {11.9995, 3},         // just before its end: the next cut of the source, at its start
             {13, 4},
             {14.9995, std::nullopt},  // nothing of the source plays after 15 until 30
             {20, std::nullopt},
             {30.5, 6.5},
         }) {
        EXPECT_EQ(VideoTime::onVideo(source, t, cuts), expected) << t;
    }
    EXPECT_EQ(VideoTime::onVideo(other, 0.5, cuts), 0.5);
    EXPECT_FALSE(VideoTime::onVideo(Uuid::random(), 0.5, cuts));
}

}  // namespace
}  // namespace tarvi
