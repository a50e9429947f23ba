#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <ostream>
#include <vector>

#include "app/Editor/Player/BackwardStretches.h"
#include "app/Editor/Player/PlayheadLead.h"

namespace tarvi {

void PrintTo(const BackwardStretches::Stretch& stretch, std::ostream* out) {
    *out << stretch.first << ".." << stretch.last << " every " << stretch.step;
}

namespace {

constexpr double kVideoFrame = 1.0 / 30;
constexpr double kPump = 1.0 / 120;
constexpr std::size_t kPictureBytes = 2u << 20;

// A machine that decodes a source picture in `decode` seconds and draws a frame from it in
// `draw`, playing a video with a key picture every `keyEvery` frames backward at normal speed;
// the planner knows where they are when `indexed`, a little late as an index tells them.
struct Machine {
    const char* what;
    std::int64_t keyEvery;
    double decode;
    double draw;
    bool indexed = true;
    std::size_t budget = BackwardStretches::kBudget;
    // What each frame between a key picture and the first frame drawn, or between two frames
    // drawn, adds to reaching it, in decodes: a third where the pictures nobody refers to are
    // passed over.
    double reachShare = 1;
};

std::vector<std::int64_t> keysOf(const Machine& machine, std::int64_t frames) {
    std::vector<std::int64_t> keys;
    for (std::int64_t k = 0; machine.indexed && k < frames; k += machine.keyEvery) keys.push_back(k + 3);
    return keys;
}

struct Shown {
    double at;
    std::int64_t frame;
};

struct Played {
    std::vector<Shown> shown;
    std::size_t mostHeld = 0;
    std::vector<BackwardStretches::Stretch> stretches;
};

// Backward play from rest at frame `from` for `seconds`, as the picture worker and the player
// run it: each stretch drawn forward from its key picture and handed on whole, the one before it
// planned then and drawn once the pictures not yet shown leave it room in the budget, and the
// player showing every `kPump` the newest picture that is due, its clock starting with the first
// picture and held within its lead of the picture shown last, going on at once to a picture drawn
// beyond that.
Played playBackward(const Machine& machine, std::int64_t from, double seconds) {
    BackwardStretches plan(kVideoFrame, 1, 1, kPictureBytes, keysOf(machine, from), machine.budget);
    Played played;
    std::deque<std::int64_t> queue;
    std::optional<BackwardStretches::Stretch> drawing = plan.first(from - 1, BackwardStretches::Start::cold);
    played.stretches.push_back(*drawing);
    BackwardStretches::Drawn drawn;
    double drawnAt = 0;
    // Once a stretch is handed on, the one before it waits for room.
    bool waitingForRoom = false;
    std::optional<double> clockFrom;
    double anchor = static_cast<double>(from);
    const auto playhead = [&](double t) { return clockFrom ? anchor - (t - *clockFrom) / kVideoFrame : anchor; };
    std::optional<std::int64_t> lastShown;
    const double lead = PlayheadLead::most(1) / kVideoFrame;
    const auto hold = [&](double t) {
        if (!lastShown) return;
        const double furthest = static_cast<double>(*lastShown) - lead;
        if (playhead(t) >= furthest) return;
        const bool beyond = !queue.empty() && static_cast<double>(queue.front()) < furthest;
        anchor = beyond ? static_cast<double>(queue.front()) : furthest;
        clockFrom = t;
    };
    const auto startDrawing = [&](double t) {
        const std::int64_t preroll = drawing->first % machine.keyEvery;
        drawn.firstPicture = (static_cast<double>(preroll) * machine.reachShare + 1) * machine.decode + machine.draw;
        drawn.seconds = drawn.firstPicture +
                        static_cast<double>(drawing->count() - 1) *
                            ((1 + static_cast<double>(drawing->step - 1) * machine.reachShare) * machine.decode +
                             machine.draw);
        drawnAt = t + drawn.seconds;
    };
    startDrawing(0);
    for (double t = 0; t < seconds; t += kPump) {
        if (!waitingForRoom && t >= drawnAt) {
            for (std::int64_t k = drawing->last; k >= drawing->first; k -= drawing->step)
                if (static_cast<double>(k) - playhead(t) <= 1) queue.push_back(k);
            const auto at = static_cast<std::int64_t>(std::floor(playhead(t)));
            drawing = plan.before(*drawing, drawn, at);
            if (!drawing) break;
            played.stretches.push_back(*drawing);
            waitingForRoom = true;
        }
        if (waitingForRoom && std::ssize(queue) + drawing->count() <= plan.held()) {
            waitingForRoom = false;
            startDrawing(t);
        }
        played.mostHeld = std::max(played.mostHeld, queue.size() + (!waitingForRoom ? drawing->count() : 0));
        if (!clockFrom && !queue.empty()) {
            clockFrom = t;
            anchor = std::min(anchor, static_cast<double>(queue.front()));
        }
        hold(t);
        std::optional<std::int64_t> due;
        while (!queue.empty() && static_cast<double>(queue.front()) >= playhead(t)) {
            due = queue.front();
            queue.pop_front();
        }
        if (due) {
            played.shown.push_back(Shown{t, *due});
            lastShown = due;
        }
    }
    return played;
}

double longestStand(const std::vector<Shown>& shown, double from, double until) {
    double longest = 0;
    for (std::size_t i = 1; i < shown.size(); ++i)
        if (shown[i].at >= from && shown[i].at <= until) longest = std::max(longest, shown[i].at - shown[i - 1].at);
    return longest;
}

// From rest the first stretch stays inside its key picture's group: reaching back into the group
// before would decode that group whole before the first picture. Where the still's decoder keeps
// the moment before its picture, the stretch is that moment, which costs nothing; cold, it is
// short, so that the first picture comes soon.
TEST(BackwardStretchesTest, FromRestTheFirstStretchStaysInItsGroup) {
    using Start = BackwardStretches::Start;
    struct Case {
        const char* what;
        std::vector<std::int64_t> keys;
        double speed;
        std::int64_t stride;
        std::int64_t last;
        Start start;
        BackwardStretches::Stretch first;
    };
    const std::vector<Case> cases = {
        {"kept, key pictures not known", {}, 1, 1, 299, Start::kept, {291, 299, 1}},
        {"kept, far from its key picture", {0, 250, 500}, 1, 1, 299, Start::kept, {291, 299, 1}},
        {"kept, six frames after a key picture", {0, 250, 500, 750}, 1, 1, 756, Start::kept, {750, 756, 1}},
        {"kept, on a key picture", {0, 250, 500, 750}, 1, 1, 750, Start::kept, {750, 750, 1}},
        {"kept, every second frame", {0, 250}, 2, 2, 299, Start::kept, {291, 299, 2}},
        {"cold, far from its key picture", {0, 250, 500}, 1, 1, 299, Start::cold, {297, 299, 1}},
        {"cold, a frame after a key picture", {0, 250, 500, 750}, 1, 1, 751, Start::cold, {750, 751, 1}},
        {"after a turn, a second", {0, 250, 500}, 1, 1, 756, Start::turned, {727, 756, 1}},
    };
    for (const Case& c : cases) {
        const BackwardStretches plan(kVideoFrame, c.speed, c.stride, kPictureBytes, c.keys);
        EXPECT_EQ(plan.first(c.last, c.start), c.first) << c.what;
    }
}

// After the pictures a still's decoder kept sparsely, the run's decoder reaches the frames before
// them from the key picture the still's decoder set out from: the frames it meets on the way are
// drawn, from the key picture itself, rather than reached again for the stretch before; every
// frame where drawing them (at what the kept pictures took each) leaves the time left over for
// decoding them, else every second frame where reaching them (at what the still took a frame)
// takes a good share of that time. Where it does not, or where the kept pictures reach back to
// that key picture (the frames before end the group before), a cold first stretch, as from rest.
TEST(BackwardStretchesTest, AfterThePicturesKeptSparselyTheStretchRunsFromTheirKeyPicture) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> keys;
        std::int64_t stride;
        std::int64_t still;
        std::int64_t last;
        BackwardStretches::KeptCosts costs;
        double seconds;  // left before the playhead reaches `last`
        BackwardStretches::Stretch stretch;
    };
    const std::vector<Case> cases = {
        {"drawing them all takes under half the time left", {0, 250}, 1, 150, 80, {0.01, 0.004}, 2, {0, 80, 1}},
        {"over half of it, reaching them most of it", {0, 250}, 1, 150, 80, {0.025, 0.01}, 1, {0, 80, 2}},
        {"over half of it, reaching them quick", {0, 250}, 1, 150, 80, {0.025, 0.004}, 1, {78, 80, 1}},
        {"an odd number of frames: the last is passed over", {0, 250}, 1, 200, 137, {0.025, 0.01}, 1, {0, 136, 2}},
        {"from a later key picture", {0, 250, 500}, 1, 440, 381, {0.025, 0.01}, 1, {250, 380, 2}},
        {"fast play, every second stride", {0, 250}, 2, 200, 137, {0.025, 0.01}, 1, {0, 136, 4}},
        {"more than a stretch holds: as many as it does", {0, 250}, 1, 249, 240, {0.025, 0.01}, 2, {50, 240, 2}},
        {"the playhead already past it", {0, 250}, 1, 150, 80, {0.001, 0.001}, -0.5, {0, 80, 2}},
        {"the kept pictures reach back to their key picture", {0, 250}, 1, 285, 248, {0.001, 0.01}, 2, {246, 248, 1}},
        {"key pictures not known: a cold first stretch", {}, 1, 200, 137, {0.01, 0.01}, 2, {135, 137, 1}},
    };
    for (const Case& c : cases) {
        const BackwardStretches plan(kVideoFrame, static_cast<double>(c.stride), c.stride, kPictureBytes, c.keys);
        ASSERT_EQ(plan.most(), 96) << "the budget's pictures";
        EXPECT_EQ(plan.afterKeptSparsely(c.still, c.last, c.costs, c.seconds), c.stretch) << c.what;
    }
}

// With the pictures nobody refers to passed over, reaching a frame costs about a third of a
// decode for each frame between it and its key picture. Started anywhere in a group of 250 at
// 12 Mb/s, the picture stands while the first stretch far from its key picture is reached, and
// once or twice more while the frames that reach left behind are made up; from then on each
// stretch is long enough that the next is reached and drawn while it shows, rather than standing
// again at every stretch.
TEST(BackwardStretchesTest, OnlyTheFirstFarReachStands) {
    const Machine machine{"12 Mb/s, a key picture every 250 frames", 250, 0.007, 0.008, true,
                          BackwardStretches::kBudget, 0.35};
    for (const std::int64_t from : {3010, 3100, 3250}) {
        const Played played = playBackward(machine, from, 20);
        ASSERT_GT(played.shown.size(), 2u) << from;
        std::vector<double> stands;
        for (std::size_t i = 1; i < played.shown.size(); ++i)
            if (played.shown[i].at - played.shown[i - 1].at > 0.1) stands.push_back(played.shown[i].at);
        EXPECT_LE(stands.size(), 3u) << "from " << from << ": " << testing::PrintToString(stands);
        EXPECT_LE(stands.empty() ? 0 : stands.back() - played.shown.front().at, 3.5)
            << "from " << from << ": " << testing::PrintToString(stands);
    }
}

// Each stretch ends on the frame before the stretch shown before it begins: none is skipped and
// none drawn twice while drawing keeps up, and the frames between stay evenly spaced.
TEST(BackwardStretchesTest, TheStretchBeforeJoinsTheOneShowing) {
    BackwardStretches plan(kVideoFrame, 1, 1, kPictureBytes);
    const BackwardStretches::Stretch first = plan.first(299, BackwardStretches::Start::cold);
    EXPECT_EQ(first, (BackwardStretches::Stretch{297, 299, 1}));
    const auto before = plan.before(first, {0.05, 0.052}, 299);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->last, 296);
    EXPECT_EQ(before->step, 1);
    // From a second's pictures it grows, but no further than drawing fits in their showing.
    const BackwardStretches::Stretch second{240, 269, 1};
    const auto fitted = plan.before(second, {0.2, 0.2 + 29 * 0.01}, 269);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->last, 239);
    // (0.8 × 1 s − 0.2 s) / 0.01 s a picture after the first.
    EXPECT_NEAR(static_cast<double>(fitted->count()), 61, 1);
    // Nothing is left before frame 0.
    EXPECT_FALSE(plan.before(BackwardStretches::Stretch{0, 20, 1}, {0.1, 0.3}, 20));
}

// Only a stretch that must decode frames before its first picture pays the reach the one showing
// paid: the stretch before one reached far from its key picture, when it can begin at its own key
// picture, joins the one showing rather than being put further back for a reach it does not have.
// Where drawing every frame from the key picture would not end before the playhead reaches it,
// every second frame is drawn from there instead: where that ends in time, and, after a reach this
// long, also where it does not but stands less than half as long, there or where drawing that
// fell behind goes on.
TEST(BackwardStretchesTest, AStretchFromItsKeyPictureJoinsTheOneShowingAfterAFarReach) {
    struct Case {
        BackwardStretches::Stretch shown;
        double reach;
        double perPicture;
        std::int64_t playhead;
        BackwardStretches::Stretch before;
    };
    // Shown from 718, reached 75 frames from key picture 643.
    const std::vector<Case> cases = {
        {{718, 747, 1}, 0.584, 0.010, 747, {643, 717, 1}},
        {{718, 747, 1}, 0.584, 0.016, 741, {643, 717, 2}},
        // Neither ends in time.
        {{718, 747, 1}, 0.584, 0.026, 741, {643, 717, 2}},
        // Drawing fell behind: the playhead will have passed 717.
        {{718, 734, 1}, 0.914, 0.022, 733, {643, 713, 2}},
    };
    BackwardStretches plan(kVideoFrame, 1, 1, kPictureBytes, {517, 643});
    for (const Case& c : cases) {
        const double drawing = c.reach + static_cast<double>(c.shown.count() - 1) * c.perPicture;
        const auto before = plan.before(c.shown, {c.reach, drawing}, c.playhead);
        ASSERT_TRUE(before) << c.perPicture;
        EXPECT_EQ(*before, c.before) << c.perPicture;
    }
}

// A frame between two pictures drawn costs much less than a picture drawn, so drawing every
// second frame at well under the showing time of two frames draws every frame again; where it
// takes near the showing time of one (a loaded machine), every second frame goes on being drawn
// rather than swinging back and forth.
TEST(BackwardStretchesTest, FramesDrawnSparselyWithTimeToSpareAreAllDrawnAgain) {
    struct Case {
        double perPicture;
        std::int64_t step;
        std::int64_t last;
    };
    const std::vector<Case> cases = {{0.022, 1, 599}, {0.029, 2, 598}};
    BackwardStretches plan(kVideoFrame, 1, 1, kPictureBytes);
    for (const Case& c : cases) {
        const BackwardStretches::Drawn drawn{c.perPicture, c.perPicture * 30};
        const auto before = plan.before(BackwardStretches::Stretch{600, 658, 2}, drawn, 658);
        ASSERT_TRUE(before) << c.perPicture;
        EXPECT_EQ(before->step, c.step) << c.perPicture;
        EXPECT_EQ(before->last, c.last) << c.perPicture;
    }
}

// A stretch that took longer than the playhead allowed goes on from where the playhead will be
// once the next is drawn, not from frames already past. One from its key picture reaches nothing
// first: it ends where the playhead meets it once it is drawn, not where a reach like the last
// would have left the playhead.
TEST(BackwardStretchesTest, DrawingThatFellBehindGoesOnWhereThePlayheadWillBe) {
    BackwardStretches plan(kVideoFrame, 1, 1, kPictureBytes);
    const auto before = plan.before(BackwardStretches::Stretch{200, 229, 1}, {0.1, 0.4}, 150);
    ASSERT_TRUE(before);
    EXPECT_LT(before->last, 150);
    EXPECT_GT(before->last, 100);

    // Traced beside busy processes: three frames reached 168 frames from key picture 2001 in
    // 1.55 s, the playhead at 2132 by then; 90 pictures from 2001 at 15 ms end as it meets 2090.
    BackwardStretches keyed(kVideoFrame, 1, 1, kPictureBytes, {1751, 2001});
    const auto fromKey = keyed.before(BackwardStretches::Stretch{2169, 2171, 1}, {1.554, 1.584}, 2132);
    ASSERT_TRUE(fromKey);
    EXPECT_EQ(*fromKey, (BackwardStretches::Stretch{2001, 2090, 1}));
}

// Where drawing cannot keep up with every frame, the player holds the playhead within its lead of
// the picture shown last rather than let it run on. The stretch before ends no further back than
// that, however long the one shown took to reach: frames are dropped evenly, its pictures a few
// frames apart, rather than the playhead and the picture leaping over a gap at once as they come;
// and it costs no more to draw than the pictures that could be drawn in time, so that drawing
// falls no further behind. Where no step makes up the frames for that cost, they are leapt once.
TEST(BackwardStretchesTest, WhereFramesAreDroppedTheStretchBeforeEndsWhereThePlayheadWaits) {
    struct Case {
        const char* what;
        double frame;
        double speed;
        std::vector<std::int64_t> keys;
        BackwardStretches::Stretch shown;
        BackwardStretches::Drawn drawn;
        std::int64_t playhead;
    };
    const std::vector<Case> cases = {
        {"a long reach, no key pictures known", kVideoFrame, 1, {}, {200, 229, 1}, {0.9, 1.77}, 229},
        {"reached far from its key picture, 60 frames a second", 1.0 / 60, 1, {750, 1000}, {940, 986, 1}, {2.6, 3.52}, 990},
        {"every second frame, twice the speed", kVideoFrame, 2, {0, 250}, {150, 170, 2}, {1.2, 1.6}, 172},
        {"near the start", kVideoFrame, 1, {0, 250}, {40, 45, 1}, {1.5, 1.65}, 45},
    };
    for (const Case& c : cases) {
        const BackwardStretches plan(c.frame, c.speed, c.speed > 1 ? 2 : 1, kPictureBytes, c.keys);
        const auto before = plan.before(c.shown, c.drawn, c.playhead);
        ASSERT_TRUE(before) << c.what;
        EXPECT_LE(before->last, c.shown.first - c.shown.step) << c.what;
        EXPECT_LE(static_cast<double>(c.shown.first - before->last) * c.frame, PlayheadLead::kMost + 1e-9)
            << c.what << ": " << testing::PrintToString(*before);
        EXPECT_LE(before->step, BackwardStretches::kMostSkipped * (c.speed > 1 ? 2 : 1)) << c.what;
    }

    // Reached 168 frames from its key picture in 1.55 s: made up every eighth frame, the 45
    // frames the reach left behind would cost three times the 6 pictures that can be drawn in
    // time, and drawing would fall further behind; the playhead goes on over them once instead.
    const BackwardStretches keyed(kVideoFrame, 1, 1, kPictureBytes, {1751, 2001});
    EXPECT_EQ(keyed.before(BackwardStretches::Stretch{2169, 2171, 1}, {1.554, 1.614}, 2171),
              (BackwardStretches::Stretch{2108, 2118, 2}));

    // Where the playhead would pass frame 0 before a picture before the one shown is drawn,
    // drawing still goes on, down to frame 0: with nothing more planned, the player would hold the
    // playhead short of the start for good.
    const BackwardStretches unknown(kVideoFrame, 1, 1, kPictureBytes);
    const auto atTheStart = unknown.before(BackwardStretches::Stretch{10, 15, 1}, {1.5, 1.65}, 15);
    ASSERT_TRUE(atTheStart);
    EXPECT_EQ(atTheStart->first, 0);
}

// A stretch holds at most half the budget, and the pictures held stay within it, whatever the
// machine.
TEST(BackwardStretchesTest, ThePicturesHeldStayWithinTheBudget) {
    const std::size_t budget = 40 * kPictureBytes;
    BackwardStretches plan(kVideoFrame, 1, 1, kPictureBytes, {}, budget);
    EXPECT_EQ(plan.most(), 20);
    EXPECT_EQ(plan.held(), 40);
    for (const Machine& machine :
         {Machine{"fast", 60, 0.002, 0.002, true, budget}, Machine{"slow", 250, 0.01, 0.04, false, budget}}) {
        const Played played = playBackward(machine, 5000, 12);
        for (const auto& stretch : played.stretches) EXPECT_LE(stretch.count(), plan.most()) << machine.what;
        EXPECT_LE(played.mostHeld, 40u) << machine.what;
    }
}

// Backward play keeps the pace of forward play where drawing keeps up, and where it cannot,
// drops frames evenly and never stands still: the picture changes through the whole run.
TEST(BackwardStretchesTest, BackwardPlayKeepsMovingHoweverFastTheMachine) {
    struct Case {
        Machine machine;
        double settled;    // seconds after the first picture from which the pace holds
        double perSecond;  // the fewest pictures shown a second
        double stillUpTo;  // the longest the picture may stand
        // The most frames from one picture shown to the next; 0: twice the usual distance.
        std::int64_t apartUpTo = 0;
    };
    const std::vector<Case> cases = {
        {{"a stream recording on a free machine", 60, 0.003, 0.004}, 0.5, 29, 0.1},
        {{"a stream recording on a loaded machine", 60, 0.009, 0.012}, 2.5, 29, 0.1},
        {{"a key picture every 250 frames", 250, 0.003, 0.004}, 2.5, 27, 0.35},
        {{"drawing slower than the frames show", 60, 0.008, 0.045}, 2.5, 7, 0.17},
        {{"a file without an index", 60, 0.003, 0.004, false}, 2.5, 27, 0.2},
        // Started far from its key picture, the first stretches stand still while it decodes;
        // then the groups before cross without a stand, each drawn while two stretches show, a
        // stretch far from its key picture now and then dropping a few frames.
        {{"12 Mb/s, a key picture every 250 frames", 250, 0.007, 0.008}, 6, 29, 0.2, 5},
    };
    for (const Case& c : cases) {
        constexpr double kSeconds = 20;
        const Played played = playBackward(c.machine, 3000, kSeconds);
        ASSERT_GT(played.shown.size(), 2u) << c.machine.what;
        const double from = played.shown.front().at + c.settled;
        EXPECT_LE(longestStand(played.shown, from, kSeconds), c.stillUpTo) << c.machine.what;
        const auto later = std::count_if(played.shown.begin(), played.shown.end(),
                                         [&](const Shown& shown) { return shown.at >= from; });
        EXPECT_GE(static_cast<double>(later) / (kSeconds - from), c.perSecond) << c.machine.what;
        // Evenly: no two pictures shown further apart than twice the usual distance.
        std::vector<std::int64_t> apart;
        for (std::size_t i = 1; i < played.shown.size(); ++i)
            if (played.shown[i].at >= from) apart.push_back(played.shown[i - 1].frame - played.shown[i].frame);
        std::nth_element(apart.begin(), apart.begin() + static_cast<std::ptrdiff_t>(apart.size() / 2), apart.end());
        const std::int64_t usual = apart[apart.size() / 2];
        EXPECT_LE(*std::max_element(apart.begin(), apart.end()), c.apartUpTo > 0 ? c.apartUpTo : 2 * usual)
            << c.machine.what;
    }
}

}  // namespace
}  // namespace tarvi
