#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/Editor/QtClock.h"
#include "app/Support/DevicePlays.h"
#include "app/Support/MarkedSound.h"
#include "app/Support/PrivateSound.h"
#include "app/Support/SoundRecorder.h"
#include "app/Support/WaitFor.h"
#include "platform/sound/HeardTime.h"
#include "platform/sound/PulseConnection.h"
#include "platform/sound/PulseSoundOutput.h"
#include "support/Tones.h"

namespace tarvi {
namespace {

// A sound server that stops playing the run without failing, by turns frozen (it answers nothing)
// and with its sink suspended (it answers, and plays nothing), for three seconds: the time heard,
// which paces the picture, stands still for the slack at most and then goes on at the clock's pace
// for as long as the server plays nothing, new streams tried on it or not; when
// the server plays again the run's sound is heard again within two seconds, from the place the
// time reached, so that each beep comes out as the time heard reaches it.
TEST_F(PrivateSound, AServerThatStopsPlayingHoldsTheTimeForTheSlackOnly) {
    struct Case {
        const char* what;
        const char* stop;
        const char* play;
    };
    for (const auto& [what, stop, play] :
         {Case{"frozen", "--freeze", "--thaw"}, Case{"its sink suspended", "--suspend", "--resume"}}) {
        SCOPED_TRACE(what);
        QtClock clock;
        const std::unique_ptr<SoundOutput> output = SoundOutput::standard(clock, "Test");
        const auto* device = dynamic_cast<const PulseSoundOutput*>(output.get());
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(waitFor([&] { return device->streaming(); }, 10000));
        SoundRecorder recorder;
        ASSERT_TRUE(recorder.recording());
        MarkedRun run(*output);
        const std::vector<Reading>& readings = run.readings();
        const auto playOn = [&] { run.playOn(); };
        output->start();
        ASSERT_TRUE(run.playOnUntilHeard(0.5));

        ASSERT_TRUE(soundServer(stop, playOn));
        const double stoppedAt = steadyNow();
        // Longer than a server that answers is given before a new stream is tried.
        ASSERT_TRUE(run.playOnUntil(stoppedAt + PulseSoundOutput::kRemakeStalled + 1));
        // The server may have had a moment's sound in hand, and the time then waits the slack: by
        // now it goes by the clock.
        const Reading byClockFrom = *std::find_if(readings.begin(), readings.end(), [&](const Reading& reading) {
            return reading.at >= stoppedAt + 0.5;
        });
        const Reading byClockUntil = readings.back();
        const double playsAt = steadyNow();
        ASSERT_TRUE(soundServer(play, playOn));

        // A frozen null sink, let go, renders at once what it missed, up to a moment past its
        // going on: the recording times those frames as due, before then, and the time heard may
        // leap with them, as the server tells it played them. Beeps are looked for among the
        // frames the sink played since, in their time.
        const double playingAt = steadyNow() + 0.05;
        // The first frame of the recording's `frames` the sink played since `since`.
        const auto playedSince = [&](std::size_t frames, double since) {
            std::size_t first = 0;
            while (first < frames) {
                const std::size_t middle = first + (frames - first) / 2;
                if (recorder.playedAt(middle) < since)
                    first = middle + 1;
                else
                    frames = middle;
            }
            return first;
        };
        const auto heardSince = [&](const std::vector<float>& recorded) {
            const std::size_t from = playedSince(recorded.size() / SoundOutput::kChannels, playsAt);
            const std::span<const float> since =
                std::span<const float>(recorded).subspan(from * SoundOutput::kChannels);
            return std::pair{from, heardStretch(since)};
        };
        EXPECT_TRUE(waitFor([&] {
            playOn();
            return heardSince(recorder.samples()).second.heard >= 1;
        }, 10000)) << "not heard again";
        output->stop();

        EXPECT_LT(longestStand(readings, stoppedAt, readings.back().at), HeardTime::kStallSlack + 0.05);
        EXPECT_NEAR(byClockUntil.heard - byClockFrom.heard, byClockUntil.at - byClockFrom.at, 0.03)
            << "the time went on at another pace than the clock's";
        const std::vector<float> recorded = recorder.samples();
        const auto [from, again] = heardSince(recorded);
        ASSERT_GE(again.first, 0) << "not heard again";
        const double heardAgainAt =
            recorder.playedAt(from + static_cast<std::size_t>(again.first * SoundOutput::kRate));
        EXPECT_LT(heardAgainAt - playsAt, 2.0) << "heard again late";
        // Each beep heard came out as the time heard reached it.
        const std::size_t beepsFrom = playedSince(recorded.size() / SoundOutput::kChannels, playingAt);
        int beeps = 0;
        for (const Beep& beep : beepsIn(recorded)) {
            if (beep.frame < beepsFrom) continue;
            const std::optional<double> time = heardAt(readings, recorder.playedAt(beep.frame));
            if (!time) continue;
            const double beepAt = nearestBeep(beep, *time);
            EXPECT_NEAR(*time, beepAt, 0.045) << "beep at " << beepAt << " s of the run";
            ++beeps;
        }
        EXPECT_GE(beeps, 2);
        if (HasFailure()) break;
    }
}

// A play started while the output makes a stream to listen for a server that stopped playing (its
// sink suspended, and playing again by then) begins as a play on any new stream does: heard from
// its first sound, with no round of listening for the server first, which would drop the sound the
// clock passed meanwhile and then tell the log that the server plays again. The stream is caught
// while it is made, however busy the machine: the server is frozen until the output is due to try
// a listening stream; it then answers the output's question about the stream's timing while the
// test holds the connection locked, and is frozen again before the answer is read, which makes
// the stream, so that the server cannot answer the stream's making until the test lets it.
TEST_F(PrivateSound, APlayStartedWhileAListeningStreamIsMadeBeginsAsAnyPlay) {
    const std::shared_ptr<PulseConnection> connection = PulseConnection::forProgram();
    QtClock clock;
    PulseSoundOutput output(clock, "Test", connection);
    ASSERT_TRUE(waitFor([&] { return output.streaming(); }, 10000));
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.recording());
    std::uint64_t handed = 0;
    const auto playOn = [&] {
        handed += output.write(markedSound(handed, SoundOutput::kRate / 10)) / SoundOutput::kChannels;
        output.played();
    };
    output.start();
    ASSERT_TRUE(waitFor([&] {
        playOn();
        return output.played() >= 0.3;
    }, 10000));
    ASSERT_TRUE(soundServer("--suspend", playOn));

    // The output takes the server for stalled, and would try a listening stream a while later.
    // However the test ends, the server is left going for the tests after it.
    struct LeftGoing {
        ~LeftGoing() { soundServer("--thaw"); }
    } leftGoing;
    ASSERT_TRUE(soundServer("--freeze", playOn));
    const double frozenAt = steadyNow();
    ASSERT_TRUE(waitFor([&] {
        playOn();
        return steadyNow() >= frozenAt + PulseSoundOutput::kRemakeStalled + 1;
    }, 10000));
    std::optional<PulseConnection::Lock> held(std::in_place, *connection);
    ASSERT_TRUE(soundServer("--thaw"));
    ASSERT_TRUE(soundServer("--freeze"));
    held.reset();
    ASSERT_TRUE(waitFor([&] { return !output.streaming(); }, 10000)) << "no stream was made to listen for the server";
    held.emplace(*connection);
    output.stop();
    const bool resumed = soundServer("--thaw") && soundServer("--resume");
    const std::size_t recordedFrom = recorder.samples().size();
    const std::vector<float> tone = twoTones(0.5, 1000, 1000);
    testing::internal::CaptureStderr();
    output.start();
    held.reset();
    ASSERT_TRUE(resumed);
    std::size_t written = 0;
    const bool played = waitFor([&] {
        written += output.write(std::span<const float>(tone).subspan(written));
        if (written == tone.size()) output.finish();
        return output.played() >= 0.5;
    }, 10000);
    const double playedAt = secondsRecorded(recorder);
    ASSERT_TRUE(waitFor([&] { return secondsRecorded(recorder) > playedAt + 0.1; }, 10000));
    output.stop();
    const std::string lines = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(played) << "the play never ended";
    EXPECT_EQ(lines, "") << "the play listened for the server first";
    const std::vector<float> recorded = recorder.samples();
    EXPECT_NEAR(heardStretch(std::span<const float>(recorded).subspan(recordedFrom)).heard, 0.5, 0.01)
        << "the play was not heard from its first sound";
}

}  // namespace
}  // namespace tarvi
