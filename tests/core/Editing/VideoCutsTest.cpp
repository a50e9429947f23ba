/*
 * Checks the rules for editing a video's list of cuts: looking up, inserting, splitting, trimming,
 * slipping, moving, removing and taking ranges out. Two clocks are in play. Video time counts
 * along the cuts played one after another and is used by the methods with AtTime in their names,
 * while trim, slip, split and takeOut work in the source time of a single cut. The helpers build
 * videos from plain spans and read them back as spans, since ids are random and are checked on
 * their own.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/Format/Video.h"

namespace tarvi {
namespace {

const Uuid source = Uuid::random();

Cut cutOf(double start, double end) { return Cut{.source = source, .start = start, .end = end}; }

Video videoOf(std::vector<Cut> cuts) { return Video{.number = 1, .cuts = std::move(cuts)}; }

std::vector<std::pair<double, double>> spansOf(const Video& video) {
    std::vector<std::pair<double, double>> spans;
    for (const auto& cut : video.cuts) spans.emplace_back(cut.start, cut.end);
    return spans;
}

using Spans = std::vector<std::pair<double, double>>;

TEST(VideoCuts, StartsEditsAndLookupsByTime) {
    // The cuts are out of source order on purpose, so a mix-up of source time and video time
    // shows.
    const Video video = videoOf({cutOf(10, 12), cutOf(0, 3)});
    EXPECT_EQ(video.starts(), (std::vector<double>{0, 2}));
    // The list of edits is the list of starts plus the end of the video, 2 + 3 = 5. Without cuts,
    // only the 0 is left.
    EXPECT_EQ(video.edits(), (std::vector<double>{0, 2, 5}));
    EXPECT_EQ(videoOf({}).edits(), (std::vector<double>{0}));

    EXPECT_EQ(video.indexAtTime(0), 0u);
    // A cut holds its start but not its end, so time 2 belongs to the second cut and time 5 to
    // none. By the same rule a cut of no length holds no time.
    EXPECT_EQ(video.indexAtTime(2), 1u);
    EXPECT_FALSE(video.indexAtTime(5));
    EXPECT_FALSE(video.indexAtTime(-0.1));
    EXPECT_FALSE(videoOf({cutOf(3, 3)}).indexAtTime(0));

    struct Case {
        double t;
        std::size_t index;
    };
    // The answer is a place between cuts and so can equal their count. The middle of a cut
    // decides: the first cut's is at 1 and the second's at 3.5, and from its middle on, a time
    // falls after the cut.
    for (const auto& [t, index] : std::vector<Case>{{0.9, 0}, {1, 1}, {3.4, 1}, {3.5, 2}, {99, 2}})
        EXPECT_EQ(video.placeAtTime(t), index) << t;
}

TEST(VideoCuts, LookupsById) {
    const Video video = videoOf({cutOf(10, 12), cutOf(0, 3)});
    EXPECT_EQ(video.indexOf(video.cuts[1].id), 1u);
    // This is where the cut starts in the video; in its source it starts at 0.
    EXPECT_EQ(video.startOf(video.cuts[1].id), 2);
    EXPECT_FALSE(video.indexOf(Uuid::random()));
    EXPECT_FALSE(video.startOf(Uuid::random()));
}

TEST(VideoCuts, InsertAtAnIndexIsClamped) {
    struct Case {
        std::optional<std::ptrdiff_t> index;
        std::size_t landed;
    };
    // Without an index the cut goes to the end, as it does with one that is too large.
    for (const auto& [index, landed] : std::vector<Case>{{-3, 0}, {1, 1}, {99, 2}, {std::nullopt, 2}}) {
        Video video = videoOf({cutOf(0, 1), cutOf(1, 2)});
        const Cut added = cutOf(5, 6);
        EXPECT_EQ(video.insert(added, index), added.id);
        EXPECT_EQ(video.cuts.at(landed), added);
    }
}

TEST(VideoCuts, InsertAtATime) {
    // Cuts 0 … 2 and 10 … 13: the boundary is at video time 2, the end at 5.
    struct Case {
        const char* name;
        double t;
        Spans expected;
    };
    // A time 0.0005 from a boundary counts as being on it. At 2.05 the time is 0.05 s into the
    // second cut, too far in for the boundary and too near the edge for a split, so the new cut
    // goes after the whole of that cut.
    for (const auto& [name, t, expected] : std::vector<Case>{
             {"near the end", 4.9995, {{0, 2}, {10, 13}, {50, 51}}},
             {"at the start", 0, {{50, 51}, {0, 2}, {10, 13}}},
             {"just after a cut's start", 2.0005, {{0, 2}, {50, 51}, {10, 13}}},
             {"in a cut", 1, {{0, 1}, {50, 51}, {1, 2}, {10, 13}}},
             {"too near a cut's edge to split", 2.05, {{0, 2}, {10, 13}, {50, 51}}},
             {"just before a boundary", 1.9995, {{0, 2}, {50, 51}, {10, 13}}},
         }) {
        Video video = videoOf({cutOf(0, 2), cutOf(10, 13)});
        const Cut added = cutOf(50, 51);
        EXPECT_EQ(video.insertAtTime(added, t), added.id) << name;
        EXPECT_EQ(spansOf(video), expected) << name;
        EXPECT_TRUE(video.indexOf(added.id)) << name;
    }
    Video empty = videoOf({});
    const Cut only = cutOf(50, 51);
    // With no cuts the time does not matter, even one beyond the end.
    empty.insertAtTime(only, 3);
    EXPECT_EQ(empty.cuts, std::vector<Cut>{only});
}

TEST(VideoCuts, SplitKeepsTheFirstHalfAndRefusesSlivers) {
    Video video = videoOf({cutOf(2, 6)});
    video.cuts[0].role = "setup";
    video.cuts[0].muted = true;
    const Video before = video;
    // The split point is a source time: 4 s into the footage, which is 2 s into this cut.
    const auto second = video.split(video.cuts[0].id, 4);
    ASSERT_TRUE(second);
    EXPECT_EQ(spansOf(video), (Spans{{2, 4}, {4, 6}}));
    // The first half keeps the id, so whatever refers to the cut still finds it; the second half
    // gets a new one.
    EXPECT_EQ(video.cuts[0].id, before.cuts[0].id);
    EXPECT_EQ(video.cuts[1].id, *second);
    EXPECT_NE(*second, before.cuts[0].id);
    EXPECT_EQ(video.cuts[1].role, "setup");
    EXPECT_EQ(video.cuts[1].muted, true);

    // At 2.05 the first half would be 0.05 s long, while 6.05 and 1.0 lie outside the cut. A
    // refused split must leave the video untouched.
    for (const double s : {6.05, 2.05, 1.0}) {
        Video unchanged = before;
        EXPECT_FALSE(unchanged.split(unchanged.cuts[0].id, s)) << s;
        EXPECT_EQ(unchanged, before);
    }
    EXPECT_FALSE(video.split(Uuid::random(), 3));
}

TEST(VideoCuts, SplitAtATime) {
    Video video = videoOf({cutOf(0, 2), cutOf(10, 13)});
    const Video before = video;
    EXPECT_FALSE(video.splitAtTime(2));   // the later cut at its start
    EXPECT_FALSE(video.splitAtTime(7));   // the last cut at its end
    EXPECT_EQ(video, before);
    // Video time 3 is one second into the second cut, so that cut is split at source time 11.
    ASSERT_TRUE(video.splitAtTime(3));
    EXPECT_EQ(spansOf(video), (Spans{{0, 2}, {10, 11}, {11, 13}}));
    Video empty = videoOf({});
    EXPECT_FALSE(empty.splitAtTime(0));
}

TEST(VideoCuts, TrimMovesOneEdgeWithinBounds) {
    struct Case {
        bool startEdge;
        double to;
        double sourceLength;
        std::pair<double, double> expected;
    };
    constexpr double unknownLength = std::numeric_limits<double>::max();
    // A trimmed cut keeps at least 0.1 s: the start asked for at 5.95 stops at 5.9, and the end
    // asked for at 2.05 stops at 2.1. The start cannot go below 0, nor the end past the length of
    // the source.
    for (const auto& [startEdge, to, sourceLength, expected] : std::vector<Case>{
             {true, 5.95, 10, {5.9, 6}},
             {true, -1, 10, {0, 6}},
             {true, 3, 10, {3, 6}},
             {false, 2.05, 10, {2, 2.1}},
             {false, 12, 10, {2, 10}},
             {false, 12, unknownLength, {2, 12}},
             {false, 4, 2.05, {2, 2.05}},  // the source's end wins over the shortest cut
         }) {
        Video video = videoOf({cutOf(2, 6)});
        video.trim(video.cuts[0].id, startEdge, to, sourceLength);
        // Compared with a small tolerance, because 6 - 0.1 has no exact binary form.
        EXPECT_NEAR(video.cuts[0].start, expected.first, 1e-12) << to;
        EXPECT_NEAR(video.cuts[0].end, expected.second, 1e-12) << to;
    }
    Video nearZero = videoOf({cutOf(0, 0.05)});
    // The cut is already shorter than 0.1 s, so keeping that length would put the start at -0.05.
    // The bound at 0 wins.
    nearZero.trim(nearZero.cuts[0].id, true, 0.04, 10);
    EXPECT_EQ(nearZero.cuts[0].start, 0);
}

TEST(VideoCuts, SlipKeepsTheLengthWithinTheSource) {
    struct Case {
        double toStart;
        double sourceLength;
        std::pair<double, double> expected;
    };
    // The cut is 3 s long, so in a source of 10 s its start can go no further than 7. In a source
    // of 2 s that limit would be -1, and the start stays at 0 with the length kept.
    for (const auto& [toStart, sourceLength, expected] : std::vector<Case>{
             {8, 10, {7, 10}},
             {-1, 10, {0, 3}},
             {4, 10, {4, 7}},
             {5, 2, {0, 3}},
         }) {
        Video video = videoOf({cutOf(2, 5)});
        video.slip(video.cuts[0].id, toStart, sourceLength);
        EXPECT_EQ(spansOf(video), Spans{expected}) << toStart;
    }
}

TEST(VideoCuts, MoveNamesAPositionInTheListBeforeTheMove) {
    struct Case {
        std::size_t moved;
        std::ptrdiff_t to;
        std::vector<double> order;  // by each cut's start: A = 0, B = 1, C = 2
    };
    // The target counts positions while the moved cut is still in the list. Moving A to 2 means in
    // front of C, and once A has left its old place that is index 1. For the same reason 1 and 2
    // both leave B where it is.
    for (const auto& [moved, to, order] : std::vector<Case>{
             {0, 2, {1, 0, 2}},
             {0, 3, {1, 2, 0}},
             {2, 0, {2, 0, 1}},
             {1, -5, {1, 0, 2}},
             {1, 99, {0, 2, 1}},
             {1, 1, {0, 1, 2}},  // dropped back before itself
             {1, 2, {0, 1, 2}},  // dropped back after itself
         }) {
        Video video = videoOf({cutOf(0, 0.5), cutOf(1, 1.5), cutOf(2, 2.5)});
        video.move(video.cuts[moved].id, to);
        std::vector<double> starts;
        for (const auto& cut : video.cuts) starts.push_back(cut.start);
        EXPECT_EQ(starts, order) << moved << " to " << to;
    }
}

TEST(VideoCuts, RulesGivenAnUnknownCutChangeNothing) {
    Video video = videoOf({cutOf(0, 2), cutOf(4, 6)});
    const Video before = video;
    const Uuid unknown = Uuid::random();
    video.trim(unknown, true, 1, 10);
    video.slip(unknown, 1, 10);
    video.move(unknown, 0);
    video.remove(unknown);
    EXPECT_EQ(video.takeOut({{0, 1}}, unknown, 0.3), 0);
    EXPECT_EQ(video, before);
}

TEST(VideoCuts, RemoveTakesEveryCutWithTheId) {
    Video video = videoOf({cutOf(0, 2), cutOf(4, 6), cutOf(8, 9)});
    // Two cuts are given one id here, to show that removal does not stop at the first match.
    video.cuts[2].id = video.cuts[0].id;
    video.remove(video.cuts[0].id);
    EXPECT_EQ(spansOf(video), (Spans{{4, 6}}));
}

TEST(VideoCuts, TakeOutKeepsThePiecesBetweenTheRanges) {
    struct Case {
        std::vector<TimeRange> ranges;
        Spans pieces;
        double takenOut;
    };
    // Ranges are source times in any order, and they may overlap or reach outside the cut. In the
    // second case the 0.125 s left in front is below the least length of 0.3, so it is dropped and
    // counted, which makes 3 and not 2.875. In the third, the ranges are clipped to 0 to 1 and 9
    // to 10, which adds up to 2.
    for (const auto& [ranges, pieces, takenOut] : std::vector<Case>{
             {{{6, 6.25}, {2, 3}}, {{0, 2}, {3, 6}, {6.25, 10}}, 1.25},
             {{{0.125, 3}}, {{3, 10}}, 3},
             {{{-5, 1}, {9, 20}, {11, 12}}, {{1, 9}}, 2},
             {{{2, 6}, {3, 4}}, {{0, 2}, {6, 10}}, 4},  // a range inside another
             {{}, {{0, 10}}, 0},
         }) {
        // The neighbours on both sides must come through untouched, and the one in front makes
        // video time differ from source time.
        Video video = videoOf({cutOf(20, 21), cutOf(0, 10), cutOf(30, 31)});
        video.cuts[1].role = "setup";
        video.cuts[1].generator = Generator{.playbook = "stock.generator.title", .version = 2};
        video.cuts[1].muted = true;
        const Cut original = video.cuts[1];
        EXPECT_DOUBLE_EQ(video.takeOut(ranges, original.id, 0.3), takenOut);
        Spans expected = pieces;
        expected.insert(expected.begin(), {20, 21});
        expected.push_back({30, 31});
        EXPECT_EQ(spansOf(video), expected);
        // Every piece is the cut itself under a new id: same footage, role, playbook and mute.
        for (std::size_t index = 1; index + 1 < video.cuts.size(); ++index) {
            EXPECT_NE(video.cuts[index].id, original.id);
            Cut sameSpan = original;
            sameSpan.id = video.cuts[index].id;
            sameSpan.start = video.cuts[index].start;
            sameSpan.end = video.cuts[index].end;
            EXPECT_EQ(video.cuts[index], sameSpan);
        }
    }
    Video whole = videoOf({cutOf(0, 10)});
    const Video before = whole;
    // Ranges that would leave nothing are refused: the cut stays, with its id, and 0 is returned.
    EXPECT_EQ(whole.takeOut({{0, 10}}, whole.cuts[0].id, 0.3), 0);
    EXPECT_EQ(whole, before);
}

}  // namespace
}  // namespace tarvi
