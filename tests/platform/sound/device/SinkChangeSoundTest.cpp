#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Editor/QtClock.h"
#include "app/Support/DevicePlays.h"
#include "app/Support/MarkedSound.h"
#include "app/Support/PipeDevice.h"
#include "app/Support/PrivateSound.h"
#include "app/Support/SoundRecorder.h"
#include "app/Support/WaitFor.h"
#include "platform/sound/PulseSoundOutput.h"

namespace tarvi {
namespace {

// The picture's frame at the pace a viewer shows it: the time heard may stand this much beyond
// the latency a change of device adds, as the picture moves by whole frames.
constexpr double kFrame = 1.0 / 30;

// A stretch of the play with one sink the default: from when the change onto it was done to when
// the change away from it began, and the time heard then. The card's turns each have a recording
// of their own: a recording's timing of what it holds drifts by a few hundredths of a second over
// the many seconds of the play.
struct Turn {
    std::unique_ptr<SoundRecorder> card;
    Reading from;
    Reading until;
};

// Headphones plugged in and out as a play goes on: the server's default sink changed between the
// null sink (a sound card, which plays at once) and the pipe (a device with a third of a second's
// latency) ten times in one play, the output's stream following. On each sink, every beep of the
// run due after the change settles is heard, within 45 ms of the time heard, which paces the
// picture. The time heard stands no longer than the latency gained and a frame as the sound
// takes its way through the slower device, goes on without standing as it comes back to the
// quicker one, and never leaps ahead by more than the latency lost.
TEST_F(PrivateSound, ASinkChangedMidPlayKeepsTheTimeHeardWithTheSound) {
    PipeDevice pipe(64 * 1024);
    ASSERT_TRUE(pipe.playing());
    const auto recorded = [] {
        auto card = std::make_unique<SoundRecorder>();
        EXPECT_TRUE(card->recording());
        return card;
    };
    QtClock clock;
    PulseSoundOutput output(clock, "Test");
    ASSERT_TRUE(waitFor([&] { return output.streaming(); }, 10000));
    ASSERT_TRUE(playOut(pipe));

    MarkedRun run(output);
    const std::vector<Reading>& readings = run.readings();
    const auto playOn = [&] { run.playOn(); };
    const auto playFor = [&](double seconds) { return run.playOnUntil(steadyNow() + seconds); };
    testing::internal::CaptureStderr();
    output.start();
    ASSERT_TRUE(run.playOnUntilHeard(0.3));
    std::vector<Turn> turns;
    turns.push_back({.card = recorded(), .from = readings.back(), .until = {}});
    ASSERT_TRUE(playFor(1));
    for (int change = 1; change <= 10; ++change) {
        const bool toPipe = change % 2 == 1;
        std::unique_ptr<SoundRecorder> card = toPipe ? nullptr : recorded();
        playOn();
        turns.back().until = readings.back();
        ASSERT_TRUE(makeDefaultSink(toPipe ? PipeDevice::kSink : "null", playOn)) << "change " << change;
        playOn();
        turns.push_back({.card = std::move(card), .from = readings.back(), .until = {}});
        ASSERT_TRUE(playFor(1.4));
    }
    playOn();
    turns.back().until = readings.back();
    output.stop();
    ASSERT_TRUE(playOut(pipe));

    const double latency = pipe.latency();
    for (std::size_t turn = 0; turn < turns.size(); ++turn) {
        const Turn& on = turns[turn];
        const bool onPipe = on.card == nullptr;
        SCOPED_TRACE(testing::Message() << "turn " << turn << " on the " << (onPipe ? "pipe" : "card"));
        const BeepsHeard heard = onPipe ? beepsPlayed(pipe, readings, on.from.at, on.until.at)
                                        : beepsPlayed(*on.card, readings, on.from.at, on.until.at);
        expectBeepsInSync(heard);
        // Every beep due once the sound handed on after the change is heard, the sink's latency on.
        const std::set<long> numbers(heard.numbers.begin(), heard.numbers.end());
        const auto firstDue = static_cast<long>(std::ceil((on.from.heard + latency + 0.05) / kBeepEvery));
        const auto lastDue = static_cast<long>(std::floor((on.until.heard - 0.05) / kBeepEvery));
        for (long due = firstDue; due <= lastDue; ++due)
            EXPECT_TRUE(numbers.contains(due)) << "beep " << due << " lost";
        // Onto the card the time goes on; onto the pipe it waits for the sound's longer way. The
        // stream may move as soon as the change begins.
        const double changedAt = turn == 0 ? on.from.at : turns[turn - 1].until.at;
        EXPECT_LE(longestStand(readings, changedAt, on.until.at), onPipe ? latency + kFrame : kFrame)
            << "the time heard stood";
    }
    double leap = 0;
    for (std::size_t reading = 1; reading < readings.size(); ++reading)
        leap = std::max(leap, (readings[reading].heard - readings[reading - 1].heard) -
                                  (readings[reading].at - readings[reading - 1].at));
    EXPECT_LE(leap, latency) << "the time heard leapt ahead";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a change of sink taken for a stalled server";
}

}  // namespace
}  // namespace tarvi
