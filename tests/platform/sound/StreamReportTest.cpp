#include "platform/sound/StreamReport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tarvi {
namespace {

// Reports on one second of sound written to a stream that had two before it, from its playing to
// the silence after its last sample on a sound card, whose sink holds 50 ms of sound from being
// taken to being heard, whether it plays or not.
TEST(StreamReportTest, TheTimeHeardIsWhatTheSinkPlayedOut) {
    struct Case {
        const char* what;
        StreamReport report;
        double heard;
    };
    const Case cases[] = {
        {"playing, as reported", {.written = 3, .read = 2.9, .sinkLatency = 0.05, .playing = true, .sinceUnderrun = 0.9},
         0.85},
        {"playing, 20 ms after the report",
         {.written = 3, .read = 2.9, .sinkLatency = 0.05, .playing = true, .sinceUnderrun = 0.9, .age = 0.02},
         0.87},
        {"the last sample just taken",
         {.written = 3, .read = 3, .sinkLatency = 0.05, .playing = false, .sinceUnderrun = 0},
         0.95},
        {"20 ms of silence after it", {.written = 3, .read = 3, .sinkLatency = 0.05, .playing = false, .sinceUnderrun = 0.02},
         0.97},
        {"as much silence as the sink holds",
         {.written = 3, .read = 3, .sinkLatency = 0.05, .playing = false, .sinceUnderrun = 0.05},
         1},
        // The sink plays on after the report, pushing the last sample out as it goes, whether or
        // not another report comes.
        {"20 ms of silence after it, looked at 20 ms after the report",
         {.written = 3, .read = 3, .sinkLatency = 0.05, .playing = false, .sinceUnderrun = 0.02, .age = 0.02},
         0.99},
        {"the last sample just taken, looked at once the sink played it out",
         {.written = 3, .read = 3, .sinkLatency = 0.05, .playing = false, .sinceUnderrun = 0, .age = 0.05},
         1},
        {"long after", {.written = 3, .read = 3, .sinkLatency = 0.05, .playing = false, .sinceUnderrun = 4, .age = 1}, 1},
        // A sink that stopped (suspended) plays nothing on while the stream holds sound, and the
        // next report tells as much.
        {"run dry with sound still to take, an old report",
         {.written = 3, .read = 2.95, .sinkLatency = 0.05, .playing = false, .sinceUnderrun = 0.02, .age = 0.5},
         0.92},
        {"a late report while playing", {.written = 3, .read = 2.9, .sinkLatency = 0.05, .playing = true, .age = 2}, 1},
        // Before the run's first sound is heard the time counts down to it; not before the server
        // takes it (the server tells a stream not played since it was set going one byte below 0).
        {"filling up before it plays",
         {.written = 3, .read = 2, .sinkLatency = 0.05, .playing = false, .sinceUnderrun = -1},
         -0.05},
        {"filling up, an old report",
         {.written = 3, .read = 2, .sinkLatency = 0.05, .playing = false, .sinceUnderrun = -1 / 384000.0, .age = 0.03},
         -0.05},
    };
    for (const auto& [what, report, heard] : cases) EXPECT_NEAR(heardOf(report, 0, 1), heard, 1e-9) << what;
}

// A stream that played all it was given (everything taken, and the sink played on past what it
// held) tells exactly the end of what it was given, to the last bit, however far its indexes ran
// over the sounds before and however far into the run it took the run on: the output takes that
// as the sign that the server played its sound out, and a hair less holds the end of a short
// listen until the time gives up waiting for the server.
TEST(StreamReportTest, AStreamPlayedOutTellsExactlyTheEndOfWhatItWasGiven) {
    constexpr double kRate = 48000;
    constexpr double kBytesPerSecond = kRate * 2 * sizeof(float);
    struct Case {
        std::uint64_t frames;  // of each sound
        double sinkLatency;
        double sinceUnderrun;
    };
    const Case cases[] = {{240, 0.009268, 0.02}, {1440, 0.009268, 0.02}, {2400, 0.009321, 0.04},
                          {2400, 0.0, 0.0}, {96000, 0.05, 0.3}};
    for (const auto& [frames, sinkLatency, sinceUnderrun] : cases) {
        // The run written last from its start (a listen), or taken on partway by a new stream
        // (after the server restarted).
        for (const bool partway : {false, true}) {
            // The same sound written and played over and over on one stream.
            for (std::uint64_t sounds = 1; sounds <= 1000; ++sounds) {
                const double index = static_cast<double>(sounds * frames * 2 * sizeof(float)) / kBytesPerSecond;
                const StreamReport report{.written = index, .read = index, .sinkLatency = sinkLatency,
                                          .playing = false, .sinceUnderrun = sinceUnderrun, .age = 0.01};
                const std::uint64_t from = partway ? 7 * sounds : 0;
                const double end = static_cast<double>(from + frames) / kRate;
                const double heard = heardOf(report, static_cast<double>(from) / kRate, end);
                if (heard == end) continue;
                ADD_FAILURE() << "the sound of " << frames << " frames played for the " << sounds << "th time"
                              << (partway ? " partway into the run" : "") << ": heard " << heard - end
                              << " s off the end of what it was given";
                break;
            }
        }
    }
}

// No device holds an hour of sound: a report of one is taken as the longest latency a device has,
// so that the picture waits seconds at most for the first sound rather than an hour.
TEST(StreamReportTest, AnHoursLatencyIsTakenAsTheLongestADeviceHas) {
    const StreamReport anHour{.written = 3, .read = 2.9, .sinkLatency = 3600, .playing = true};
    EXPECT_NEAR(heardOf(anHour, 0, 1), 1 - 0.1 - kLongestDeviceLatency, 1e-9);
}

// A report's age counts on the steady clock from when it came: the time of day stepped while it
// came (it may seem an hour old, or made an hour hence) moves it by its journey's length at most.
TEST(StreamReportTest, AReportsAgeCountsOnTheSteadyClock) {
    struct Case {
        const char* what;
        ReportArrival arrival;
        double now;
        double age;
    };
    const Case cases[] = {
        {"as it came", {.at = 10, .age = 0.002}, 10, 0.002},
        {"20 ms after it came", {.at = 10, .age = 0.002}, 10.02, 0.022},
        {"the time of day stepped back an hour as it came", {.at = 10, .age = -3600}, 10.02, 0.02},
        {"the time of day stepped on an hour as it came", {.at = 10, .age = 3600}, 10.02, 1.02},
        {"an age that is not a number", {.at = 10, .age = std::numeric_limits<double>::quiet_NaN()}, 10.02, 0.02},
    };
    for (const auto& [what, arrival, now, age] : cases) EXPECT_NEAR(reportAge(arrival, now), age, 1e-9) << what;
}

TEST(StreamReportTest, AReportThatIsNotANumberHearsNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(heardOf({.written = nan, .read = 3, .sinkLatency = 0.05}, 2, 3), 2);
    EXPECT_EQ(heardOf({.written = 3, .read = 3, .sinkLatency = nan, .playing = false, .sinceUnderrun = nan}, 2, 3), 2);
}

}  // namespace
}  // namespace tarvi
