#include "platform/sound/HeardTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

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

// A run whose first sound is late while the server goes on answering and the sink it woke for the
// run runs (headphones waking from sleep) holds the time for that sound, up to kWakeWait from the
// key; a server that does not answer since the key, or stops answering, or whose sink stays
// suspended, holds it for the slack only, as does a run whose first sound was heard.
TEST(HeardTimeTest, ARunWaitsForAWakingDeviceWhileTheServerAnswers) {
    constexpr double kWake = HeardTime::kWakeWait;
    // The run starts at 10 s; the server's account stands at `account` from the first look on.
    const double looks[] = {10.05, 10.5, 11, 10 + kWake - 0.1, 10 + kWake + 0.5};
    struct Case {
        const char* what;
        double account;
        // When the server's latest report was made as of each look, and whether its sink runs.
        double (*reportedAt)(double look);
        bool sinkRuns;
        double heard[5];
    };
    const auto answering = [](double look) { return look - 0.01; };
    const Case cases[] = {
        {"the device wakes, the server answering", 0.01, answering, true, {0.01, 0.01, 0.01, 0.01, 0.51}},
        {"no report since the key", 0.01, [](double) { return 9.9; }, true,
         {0.01, 0.21, 0.71, 0.71 + kWake - 1.1, 0.71 + kWake - 0.5}},
        {"the server stops answering as the device wakes", 0.01,
         [](double look) { return std::min(look, 10.5) - 0.01; }, true,
         {0.01, 0.01, 0.27, 0.27 + kWake - 1.1, 0.27 + kWake - 0.5}},
        {"the sink stays suspended", 0.01, answering, false,
         {0.01, 0.21, 0.71, 0.71 + kWake - 1.1, 0.71 + kWake - 0.5}},
        {"the first sound was heard, and then none", 0.3, answering, true,
         {0.3, 0.5, 1, 1 + kWake - 1.1, 1 + kWake - 0.5}},
    };
    for (const auto& [what, account, reportedAt, sinkRuns, heard] : cases) {
        SCOPED_TRACE(what);
        HeardTime time;
        time.start(10, true);
        for (std::size_t look = 0; look < std::size(looks); ++look) {
            time.reported(reportedAt(looks[look]), sinkRuns);
            EXPECT_NEAR(time.at(looks[look], account, false), heard[look], 1e-9) << "at " << looks[look] << " s";
        }
        EXPECT_TRUE(time.byClock()) << "the time never went on by the clock";
    }
    // Once the device plays, the server's account leads again.
    HeardTime time;
    time.start(10, true);
    time.reported(10 + kWake - 1, true);
    ASSERT_DOUBLE_EQ(time.at(10 + kWake - 1, 0.01, false), 0.01);
    time.reported(10 + kWake - 0.5, true);
    EXPECT_DOUBLE_EQ(time.at(10 + kWake - 0.5, 0.2, false), 0.2);
    EXPECT_FALSE(time.byClock());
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

// A run the clock carried while the server stopped playing or went went on silent with its
// pictures: the server takes it on a device's latency ahead of the time heard, so that its first
// sound is heard as the clock reaches it, and the pictures shown meanwhile are not heard a latency
// after them. A run the server carried is taken on where it was heard; a latency past any device's
// or none told adds no more than the longest a device has.
TEST(HeardTimeTest, ARunTheClockCarriedIsTakenOnADevicesLatencyAhead) {
    struct Case {
        const char* what;
        bool byClock;
        double latency;
        double from;
    };
    const Case cases[] = {
        {"carried by the clock", true, 0.3, 2.85 + 0.3},
        {"carried by the clock, a latency of an hour told", true, 3600, 2.85 + kLongestDeviceLatency},
        {"carried by the clock, no latency told", true, std::nan(""), 2.85},
        {"carried by the server", false, 0.3, 2.85},
    };
    for (const Case& run : cases) {
        SCOPED_TRACE(run.what);
        HeardTime time;
        time.start(10, true);
        ASSERT_DOUBLE_EQ(time.at(11, 0.85, false), 0.85);
        if (run.byClock) time.leave();
        ASSERT_NEAR(time.at(13, run.byClock ? std::nullopt : std::optional(2.85), false), 2.85, 1e-9);
        EXPECT_NEAR(time.join(13, run.latency), run.from, 1e-9);
    }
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
