#include "platform/sound/HeardTime.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sound/StreamReport.h"

namespace tarvi {
namespace {

constexpr double kSlack = HeardTime::kStallSlack;

// A run started at 10 s on a server that plays it: its account is the time heard.
struct HeardTimeServerRun : testing::Test {
    HeardTimeServerRun() { time.start(10, true); }
    HeardTime time;
};

TEST_F(HeardTimeServerRun, TheServersAccountLeadsWhileItPlays) {
    EXPECT_DOUBLE_EQ(time.at(10.1, -0.05, false), 0) << "before the first sound is heard";
    EXPECT_DOUBLE_EQ(time.at(10.2, 0.05, false), 0.05);
    EXPECT_DOUBLE_EQ(time.at(10.3, 0.15, false), 0.15);
    EXPECT_DOUBLE_EQ(time.at(10.4, 0.14, false), 0.15) << "the time never goes back";
    EXPECT_FALSE(time.byClock());
}

// A server that takes the run and then stops playing it (frozen, its sink suspended) holds the
// time for kStallSlack at most; one whose account counts down to the run's first sound (a device
// with a long latency: Bluetooth headphones, a network sink) holds it for as long as it counts,
// and one with nothing to play (the sound is late) for as long as that lasts, as the sound leads;
// a run's last sound going out through the sink after the stream ran dry moves the time on to the
// run's end as the sink plays it out, with no new report, rather than being taken for a stall.
TEST(HeardTimeTest, AServerThatDoesNotPlayHoldsTheTimeForTheSlackOnly) {
    // Looked at just after the run started at 10 s, just short of the slack after it, and 1.5 s
    // after it.
    const double at[] = {10.1, 10 + kSlack - 0.01, 11.5};
    // A sink that holds 0.65 s of sound, which started taking the run's sound at 10.05 s: the
    // output hands on 0.15 s ahead of what the sink took.
    const auto onALongSink = [](double took) {
        const double handed = took + 0.15;
        return heardOf({.written = 5 + handed, .read = 5 + took, .sinkLatency = 0.65, .playing = true}, 0, handed);
    };
    // A run of 50 ms all taken by a sink that holds 0.3 s, told by one report as the stream ran
    // dry at 10 s, and none after it: looked at `at` s.
    const auto playedOutOfTheSink = [](double at) {
        return heardOf({.written = 5.05, .read = 5.05, .sinkLatency = 0.3, .playing = false, .age = at - 10}, 0, 0.05);
    };
    struct Case {
        const char* what;
        double account[3];
        bool drained;
        double heardLast;
        bool byClock;
    };
    const Case cases[] = {
        {"it stopped", {0.1, 0.1, 0.1}, false, 0.1 + (11.5 - 10.1) - kSlack, true},
        {"its sound comes out after a long latency", {-2, -2 + kSlack - 0.11, -0.6}, false, 0, false},
        {"its sink reports a long latency", {onALongSink(0.05), onALongSink(kSlack - 0.06), onALongSink(1.45)}, false,
         11.5 - 10.05 - 0.65, false},
        {"it played all it was given", {0.1, 0.1, 0.1}, true, 0.1, false},
        {"its run's last sound goes through the sink",
         {playedOutOfTheSink(at[0]), playedOutOfTheSink(at[1]), playedOutOfTheSink(at[2])}, false, 0.05, false},
    };
    for (const auto& [what, account, drained, heardLast, byClock] : cases) {
        SCOPED_TRACE(what);
        HeardTime time;
        time.start(10, true);
        const double held = std::max(0.0, account[0]);
        EXPECT_DOUBLE_EQ(time.at(at[0], account[0], drained), held);
        EXPECT_DOUBLE_EQ(time.at(at[1], account[1], drained), held);
        EXPECT_NEAR(time.at(at[2], account[2], drained), heardLast, 1e-9);
        EXPECT_EQ(time.byClock(), byClock);
    }
}

// With no word from the server at all, the time waits the slack from the start and then runs.
TEST_F(HeardTimeServerRun, AServerThatNeverTellsHoldsTheTimeForTheSlackOnly) {
    EXPECT_DOUBLE_EQ(time.at(10 + kSlack, std::nullopt, false), 0);
    EXPECT_NEAR(time.at(11, std::nullopt, false), 1 - kSlack, 1e-9);
    EXPECT_TRUE(time.byClock());
}

// The server gone, the time goes on at the clock's pace from what it was at the last look: no
// jump ahead to the time since the run started, and no wait.
TEST_F(HeardTimeServerRun, WhenTheServerGoesTheTimeGoesOnAtTheClocksPace) {
    ASSERT_DOUBLE_EQ(time.at(11, 0.85, false), 0.85);
    time.leave();
    EXPECT_NEAR(time.at(11.02, std::nullopt, false), 0.87, 1e-9);
    EXPECT_NEAR(time.at(13, std::nullopt, false), 2.85, 1e-9);
    // Back, the server takes the run on from the place reached: the time waits for its first
    // sound heard, the slack at most.
    time.join(13);
    EXPECT_NEAR(time.at(13.1, -0.05 + 2.85, false), 2.85, 1e-9);
    EXPECT_NEAR(time.at(13.2, 0.05 + 2.85, false), 2.9, 1e-9);
    EXPECT_FALSE(time.byClock());
}

TEST(HeardTimeTest, ARunWithoutAServerGoesByTheClockFromItsStart) {
    HeardTime time;
    time.start(10, false);
    EXPECT_TRUE(time.byClock());
    EXPECT_DOUBLE_EQ(time.at(10, std::nullopt, false), 0);
    EXPECT_NEAR(time.at(10.4, std::nullopt, false), 0.4, 1e-9);
}

}  // namespace
}  // namespace tarvi
