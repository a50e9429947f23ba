/*
 * Checks the snapping used while items are dragged along a video. Targets are gathered as video
 * times from the video's ends, its cuts, its look and the bookmarks; a time is then pulled to the
 * nearest of them within a tolerance, and a dragged span is moved by whichever of its edges needs
 * the smaller correction. The expected lists are compared exactly, so they fix the order of the
 * targets and show that duplicates are kept.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Editing/Snapping.h"

namespace tarvi {
namespace {

// Source time 11 is one second into the second cut, which starts at video time 3, so it is played
// at video time 4. Source times from 3 to 10 are not played at all.
struct Footage {
    Uuid source = Uuid::random();
    // Cuts 0 … 3 and 10 … 14 of the source: video times 0 … 3 and 3 … 7.
    Video video{.number = 1,
                .cuts = {Cut{.source = source, .start = 0, .end = 3}, Cut{.source = source, .start = 10, .end = 14}}};
};

TEST(Snapping, AVideoWithoutALookSnapsToItsEndsAndCuts) {
    const Footage footage;
    // The first two values are the video's start and its end at 3 + 4 = 7, followed by the start
    // of each cut.
    EXPECT_EQ(Snapping::targets(footage.video, {}, std::nullopt), (std::vector<double>{0, 7, 0, 3}));
}

TEST(Snapping, TargetsOfTheLookSkipTheDraggedItem) {
    Footage footage;
    const Shot opening{.source = footage.source, .at = 0};
    const Shot later{.source = footage.source, .at = 11};
    const Overlay played{.playbook = "lower-third", .source = footage.source, .at = 10, .length = 2};
    // Source time 6 lies between the two cuts, so this overlay adds no target to any of the lists
    // below.
    const Overlay cutAway{.playbook = "lower-third", .source = footage.source, .at = 6, .length = 2};
    const SoundCue sound{.file = "media/a.wav", .source = footage.source, .at = 1, .length = 0.5};
    // Without a length the song has no end to snap to, and gives just its start at 2.
    const SoundCue song{.file = "media/b.m4a", .source = footage.source, .at = 2};
    // Played from video time 5, where source and video times differ: both its edges at video times.
    const SoundCue laterSong{.file = "media/c.m4a", .source = footage.source, .at = 12, .length = 1};
    footage.video.look = Look{
        .shots = {opening, later}, .overlays = {played, cutAway}, .sounds = {sound}, .music = {song, laterSong}};

    // After the ends and cuts come the shots at 0 and 4, the overlay's edges 3 and 5, the sound's
    // 1 and 1.5, the song's 2, and the later song's 5 and 6. The lists below leave out the targets
    // of the item being dragged, so it cannot snap to its own old place.
    EXPECT_EQ(Snapping::targets(footage.video, {}, std::nullopt),
              (std::vector<double>{0, 7, 0, 3, 0, 4, 3, 5, 1, 1.5, 2, 5, 6}));
    EXPECT_EQ(Snapping::targets(footage.video, {}, later.id),
              (std::vector<double>{0, 7, 0, 3, 0, 3, 5, 1, 1.5, 2, 5, 6}));
    EXPECT_EQ(Snapping::targets(footage.video, {}, played.id),
              (std::vector<double>{0, 7, 0, 3, 0, 4, 1, 1.5, 2, 5, 6}));
    EXPECT_EQ(Snapping::targets(footage.video, {}, sound.id), (std::vector<double>{0, 7, 0, 3, 0, 4, 3, 5, 2, 5, 6}));
    EXPECT_EQ(Snapping::targets(footage.video, {}, laterSong.id),
              (std::vector<double>{0, 7, 0, 3, 0, 4, 3, 5, 1, 1.5, 2}));
}

TEST(Snapping, AnImplicitShotGivesNoTarget) {
    Footage footage;
    const Shot later{.source = footage.source, .at = 11};
    footage.video.look = Look{.shots = {later}};
    // The first shot starts at video time 4. Whatever is shown before it adds no further 0 to the
    // list.
    EXPECT_EQ(Snapping::targets(footage.video, {}, std::nullopt), (std::vector<double>{0, 7, 0, 3, 4}));
}

TEST(Snapping, BookmarksSnapWherePlayed) {
    const Footage footage;
    const std::vector<Bookmark> bookmarks{
        Bookmark{.source = footage.source, .at = 1, .end = 12},
        Bookmark{.source = footage.source, .at = 5, .end = 2},  // its start is cut out
        Bookmark{.source = Uuid::random(), .at = 1, .end = 2},
        Bookmark{.source = footage.source, .at = 13},
    };
    // Each edge of a bookmark is placed by itself: the first gives 1 and 5, the second loses its
    // start but keeps its end at 2, and the last has no end and gives 6.
    EXPECT_EQ(Snapping::targets(footage.video, bookmarks, std::nullopt),
              (std::vector<double>{0, 7, 0, 3, 1, 5, 2, 6}));
}

TEST(Snapping, LineEdgesSkipGoneLines) {
    const Transcript transcript{.lines = {Line{.start = 4, .end = 5}, Line{.start = 1, .end = 2, .gone = true},
                                          Line{.start = 0, .end = 1, .gone = false}}};
    // A line with gone set to false counts as present, and the edges follow the order of the
    // lines, unsorted.
    EXPECT_EQ(Snapping::lineEdges(&transcript), (std::vector<double>{4, 5, 0, 1}));
    EXPECT_TRUE(Snapping::lineEdges(nullptr).empty());
}

TEST(Snapping, NearestTargetWithinTheTolerance) {
    struct Case {
        double v;
        std::vector<double> targets;
        double tolerance;
        double expected;
    };
    // At equal distance the target listed first wins, which is why {4, 6} gives 4 and {6, 4} gives
    // 6. A target exactly as far away as the tolerance still snaps. With no target in reach, or a
    // tolerance that is zero, negative or not a number, the time comes back unchanged.
    for (const auto& [v, targets, tolerance, expected] : std::vector<Case>{
             {5, {4, 6}, 2, 4},
             {5, {6, 4}, 2, 6},
             {5, {4, 6}, 0.5, 5},
             {5, {4, 6}, 0, 5},
             {5, {4, 6}, -1, 5},
             {5, {4, 6}, std::nan(""), 5},
             {5, {}, 2, 5},
             {5, {9, 5.3, 4.8}, 1, 4.8},
             {5, {4}, 1, 4},
         }) {
        EXPECT_EQ(Snapping::nearest(v, targets, tolerance), expected);
    }
}

TEST(Snapping, ShiftSnapsTheEdgeThatMovesTheSpanLeast) {
    struct Case {
        std::vector<double> targets;
        double expected;
    };
    // The span 1 … 3 dragged by 2 lands on 3 … 5; targets snap within 0.3.
    const Case cases[] = {
        {{}, 2},               // neither edge snaps
        {{3}, 2},              // the start lands on its target already: no snap
        {{3.1, 5.2}, 2.1},     // the start 0.1 away, the end 0.2 away: the start
        {{4.9}, 1.9},          // only the end
        {{2.8, 5.1}, 2.1},     // the end 0.1 away, the start 0.2 away: the end
        {{3.25}, 2.25},        // only the start
        {{2.75, 5.25}, 1.75},  // both 0.25 away, a tie: the start
    };
    for (const Case& c : cases) {
        // The snap function returns its argument when nothing is near, so an unchanged time is how
        // shift learns that an edge did not snap.
        const auto snap = [&](double t) { return Snapping::nearest(t, c.targets, 0.3); };
        EXPECT_DOUBLE_EQ(Snapping::shift(1, 3, 2, snap), c.expected) << ::testing::PrintToString(c.targets);
    }

    std::vector<double> asked;
    Snapping::shift(1, 3, 2, [&](double t) {
        asked.push_back(t);
        return t;
    });
    // Each edge is asked about once, the start first, at the place it was dragged to: 1 + 2 and 3
    // + 2.
    EXPECT_EQ(asked, (std::vector<double>{3, 5}));
}

}  // namespace
}  // namespace tarvi
