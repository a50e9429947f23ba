#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "app/Editor/QtClock.h"
#include "app/Support/PrivateSound.h"
#include "app/Support/SoundRecorder.h"
#include "app/Support/WaitFor.h"
#include "platform/sound/HeardTime.h"
#include "platform/sound/PulseSoundOutput.h"
#include "support/Tones.h"

namespace tarvi {
namespace {
// A reading of an output's time heard, and the steady clock just before and just after it.
struct TimedReading {
    double from;
    double heard;
    double until;
};

TimedReading readPlayed(const SoundOutput& output) {
    const double from = steadyNow();
    const double heard = output.played();
    return {from, heard, steadyNow()};
}

// The time heard is the sound played out: the device has played as much of what was handed on as
// the output tells heard, give or take the recording's own delay; not less, as when sound handed
// on counted as waiting twice (which holds the picture behind the sound by the device's buffer),
// nor more, as when sound still waiting counted as heard.
TEST_F(PrivateSound, SoundHandedOnIsHeardOrWaiting) {
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.recording());
    QtClock clock;
    PulseSoundOutput output(clock, "Test");
    ASSERT_TRUE(waitFor([&] { return output.streaming(); }, 10000));
    const std::vector<float> tone = twoTones(2, 440, 440);
    const std::size_t recordedFrom = recorder.samples().size();
    output.start();
    std::size_t handed = 0;
    ASSERT_TRUE(waitFor([&] {
        handed += output.write(std::span<const float>(tone).subspan(std::min(handed, tone.size())));
        return output.played() >= 0.5;
    }, 10000));
    const double played = output.played();
    const double heard = heardStretch(std::span<const float>(recorder.samples()).subspan(recordedFrom)).heard;
    output.stop();
    // The recording arrives in fragments of 10 ms, a few behind what the device played.
    EXPECT_NEAR(heard, played, 0.05);
}

// Play started again soon after a stop is heard at once, as it is the first time: the device takes
// sound as it plays it from the start, rather than holding the run's first buffer for a while,
// which would leave the time heard running ahead of the sound and then slowing for seconds to meet
// it. (A device that renders in long blocks when idle does hold it: the private server keeps its
// sink awake, as a sound card is.) What the device does not take yet waits in the output, half a
// second of it at most.
TEST_F(PrivateSound, PlayStartedAgainAfterAStopIsHeardAtOnce) {
    QtClock clock;
    PulseSoundOutput output(clock, "Test");
    const std::vector<float> tenMilliseconds(SoundOutput::kChannels * SoundOutput::kRate / 100, 0.0f);
    output.start();
    ASSERT_TRUE(waitFor([&] {
        output.write(tenMilliseconds);
        return output.played() >= 0.2;
    }, 10000));
    output.stop();

    // Offered more each time than the device plays between two turns of the loop.
    const std::vector<float> tenthOfASecond(SoundOutput::kChannels * SoundOutput::kRate / 10, 0.0f);
    output.start();
    QElapsedTimer wall;
    wall.start();
    std::size_t handed = 0;
    constexpr double kPlayed = 1.5;
    ASSERT_TRUE(waitFor([&] {
        handed += output.write(tenthOfASecond);
        return static_cast<double>(wall.elapsed()) / 1000 >= kPlayed;
    }, 10000));
    const double taken = static_cast<double>(handed) / (SoundOutput::kChannels * SoundOutput::kRate);
    // Taken: what the device played, what it holds and what waits for it; a device that waits
    // takes only its first buffer and the half second.
    EXPECT_GE(taken, kPlayed) << "the device took " << taken << " s in " << kPlayed << " s";
}

// Sound handed on as fast as the device takes it comes out whole, every sample of it once: none
// dropped or played twice, and the device fed for as long as there is sound, not only until the
// stream's first buffer is full.
TEST_F(PrivateSound, AToneHandedOnComesOutWhole) {
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.recording());
    QtClock clock;
    PulseSoundOutput output(clock, "Test");
    const std::vector<float> tone = twoTones(1, 440, 440);
    const auto recorded = [&] { return secondsRecorded(recorder); };
    // The recording runs before the tone starts.
    ASSERT_TRUE(waitFor([&] { return recorded() > 0.1; }, 10000));
    output.start();
    std::size_t handed = 0;
    ASSERT_TRUE(waitFor([&] {
        handed += output.write(std::span<const float>(tone).subspan(std::min(handed, tone.size())));
        return handed >= tone.size();
    }, 10000)) << "handed " << static_cast<double>(handed) / static_cast<double>(tone.size()) << " of the tone";
    // Recorded to its end and some silence after it.
    ASSERT_TRUE(waitFor([&] {
        const HeardStretch heard = heardStretch(recorder.samples());
        return heard.first >= 0 && recorded() > heard.last + 0.2;
    }, 10000)) << "recorded " << recorded() << " s";

    // A busy machine may leave the device waiting for sound, which delays the rest of the tone but
    // loses none of it: the holes are not counted, only the sound heard.
    EXPECT_NEAR(heardStretch(recorder.samples()).heard, 1.0, 0.02);
}

// A main thread held up for a moment (a heavy picture drawn, a busy machine) while sound plays
// leaves no hole in it: the device is fed from a thread of its own, from sound handed on ahead.
// Sound is handed on as the player hands it, a little at a time as the main thread turns, and the
// main thread is then held busy for longer than the device's own buffer lasts (a quarter of a
// second).
TEST_F(PrivateSound, ABusyMainThreadLeavesNoHoleInTheSound) {
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.recording());
    QtClock clock;
    PulseSoundOutput output(clock, "Test");
    const std::vector<float> tone = twoTones(2, 440, 440);
    const auto recorded = [&] { return secondsRecorded(recorder); };
    ASSERT_TRUE(waitFor([&] { return recorded() > 0.1; }, 10000));
    output.start();
    std::size_t handed = 0;
    const auto handOn = [&] {
        handed += output.write(std::span<const float>(tone).subspan(std::min(handed, tone.size())));
        return handed >= tone.size();
    };
    // Playing for a while first, so that the device runs as it does in the middle of play.
    ASSERT_TRUE(waitFor([&] {
        handOn();
        return output.played() >= 0.3;
    }, 10000));
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 400) {
    }
    ASSERT_TRUE(waitFor(handOn, 10000));
    ASSERT_TRUE(waitFor([&] {
        const HeardStretch heard = heardStretch(recorder.samples());
        return heard.first >= 0 && recorded() > heard.last + 0.2;
    }, 10000)) << "recorded " << recorded() << " s";

    const HeardStretch heard = heardStretch(recorder.samples());
    EXPECT_NEAR(heard.heard, 2.0, 0.02);
    // Every 5 ms from the tone's first sound to its last is heard.
    EXPECT_LT(heard.last - heard.first - heard.heard, 0.004) << "silent within the tone";
}

// A stop drops what the device still holds of the run: play started again from elsewhere (after a
// pause, or a seek while playing) is heard from its own first sound, with nothing of the run
// before it, whether the device held part of a buffer of that run (stopped near the run's end, all
// of it handed on) or a whole buffer (stopped in the middle of play). The runs are told apart by their
// tones.
TEST_F(PrivateSound, NothingOfAStoppedRunIsHeardInTheNext) {
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.recording());
    QtClock clock;
    PulseSoundOutput output(clock, "Test");
    const auto recorded = [&] { return secondsRecorded(recorder); };
    ASSERT_TRUE(waitFor([&] { return recorded() > 0.1; }, 10000));
    const auto play = [&](const std::vector<float>& tone, double seconds) {
        output.start();
        std::size_t handed = 0;
        return waitFor([&] {
            handed += output.write(std::span<const float>(tone).subspan(std::min(handed, tone.size())));
            return output.played() >= seconds;
        }, 10000);
    };
    struct Case {
        double length;
        double stoppedAt;
    };
    for (const auto& [length, stoppedAt] : {Case{0.3, 0.25}, Case{2, 0.5}}) {
        SCOPED_TRACE(testing::Message() << "stopped at " << stoppedAt << " s of " << length << " s");
        ASSERT_TRUE(play(twoTones(length, 440, 440), stoppedAt));
        output.stop();
        // What the device played of the run before the stop reaches the recording.
        const double stopRecorded = recorded();
        ASSERT_TRUE(waitFor([&] { return recorded() > stopRecorded + 0.1; }, 10000));
        const std::size_t nextFrom = recorder.samples().size();
        ASSERT_TRUE(play(twoTones(2, 1000, 1000), 0.5)) << "the next run was not heard";
        output.stop();
        const double nextRecorded = recorded();
        ASSERT_TRUE(waitFor([&] { return recorded() > nextRecorded + 0.1; }, 10000));

        const std::vector<float> samples = recorder.samples();
        const std::span<const float> next = std::span<const float>(samples).subspan(nextFrom);
        EXPECT_GT(toneLevel(next, 0, 1000), 0.1) << "the next run was not heard";
        // The run before at half scale for a fiftieth of the recording would measure 0.01.
        EXPECT_LT(toneLevel(next, 0, 440), 0.01) << "the stopped run was heard in the next";
    }
}

// A change of what is to be heard next (a new speed) is heard within a fifth of a second of it,
// whatever the server holds: the sound goes on without a gap from the sound already heard to the
// new one, and the time heard tells when the new sound is heard, neither jumping when what waits
// is dropped, nor standing still while the new sound is made, nor running ahead of or behind the
// sound. The two sounds are told apart by their levels.
TEST_F(PrivateSound, WhatFollowsAChangeIsHeardSoon) {
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.recording());
    QtClock clock;
    PulseSoundOutput output(clock, "Test");
    ASSERT_TRUE(waitFor([&] { return output.streaming(); }, 10000));
    const auto handingOn = [&](const std::vector<float>& tone) {
        return [&output, &tone, handed = std::size_t{0}]() mutable {
            handed += output.write(std::span<const float>(tone).subspan(std::min(handed, tone.size())));
        };
    };
    const std::vector<float> quiet = twoTones(3, 440, 440, 0.2);
    const std::size_t recordedFrom = recorder.samples().size();
    output.start();
    auto handOnQuiet = handingOn(quiet);
    // Long enough for the server to hold all it takes.
    ASSERT_TRUE(waitFor([&] {
        handOnQuiet();
        return output.played() >= 1;
    }, 10000));

    // Each reading of the time heard is bracketed by the steady clock, so that however long this
    // thread is kept from a processor around a reading, what is checked is the time heard against
    // the clock, give or take what the server's reports are off by.
    constexpr double kReportError = 0.015;
    const TimedReading before = readPlayed(output);
    const double changedAt = before.from;
    const double kept = output.dropUnsent();
    const TimedReading dropped = readPlayed(output);
    EXPECT_GE(dropped.heard, before.heard) << "the time heard went back";
    EXPECT_LE(dropped.heard - before.heard, dropped.until - before.from + kReportError) << "the time heard jumped";
    // The new sound takes a while to be made; what the server holds plays on meanwhile.
    const double waitFrom = steadyNow();
    while (steadyNow() < waitFrom + 0.05) std::this_thread::yield();
    const TimedReading meanwhile = readPlayed(output);
    EXPECT_GE(meanwhile.heard - before.heard, meanwhile.from - before.until - kReportError)
        << "the time heard stood still";
    EXPECT_LE(meanwhile.heard - before.heard, meanwhile.until - before.from + kReportError)
        << "the time heard ran ahead";
    const std::vector<float> loud = twoTones(3, 440, 440, 0.6);
    auto handOnLoud = handingOn(loud);
    // When the time heard reached the new sound: after the last reading short of it began, and
    // before the first reading at it ended.
    double shortOfItFrom = changedAt;
    double reachedBy = 0;
    const double deadline = changedAt + 5;
    while (reachedBy == 0 && steadyNow() < deadline) {
        handOnLoud();
        const TimedReading reading = readPlayed(output);
        if (reading.heard >= kept)
            reachedBy = reading.until;
        else
            shortOfItFrom = reading.from;
        std::this_thread::yield();
    }
    ASSERT_GT(reachedBy, 0) << "the time heard never reached the new sound";
    ASSERT_TRUE(waitFor([&] {
        handOnLoud();
        return output.played() >= kept + 0.5;
    }, 10000));
    output.stop();
    const double stoppedAt = secondsRecorded(recorder);
    ASSERT_TRUE(waitFor([&] { return secondsRecorded(recorder) > stoppedAt + 0.1; }, 10000));

    const std::vector<float> samples = recorder.samples();
    const std::span<const float> played = std::span<const float>(samples).subspan(recordedFrom);
    const HeardStretch loudHeard = heardStretch(played, 0.3);
    ASSERT_GE(loudHeard.first, 0) << "the new sound was not heard";
    const double loudAt = recorder.playedAt(recordedFrom / SoundOutput::kChannels +
                                            static_cast<std::size_t>(loudHeard.first * SoundOutput::kRate));
    EXPECT_LT(loudAt - changedAt, 0.2) << "the new sound came late";
    EXPECT_LT(kept - before.heard, 0.2) << "the time heard put the new sound late";
    // Give or take the recording's 5 ms windows and the reports.
    EXPECT_GT(loudAt, shortOfItFrom - kReportError) << "the time heard reached the new sound after it was heard";
    EXPECT_LT(loudAt, reachedBy + kReportError) << "the time heard reached the new sound before it was heard";
    const HeardStretch heard = heardStretch(played);
    EXPECT_LT(heard.last - heard.first - heard.heard, 0.004) << "a gap between the sounds";
}

// A change of speed in the last moments of a run, after the output was told its sound was all
// written and the server played it out: the new end, however short, is heard at once and the time
// heard reaches it, rather than the server waiting for more of it and the output taking it for a
// stalled server.
TEST_F(PrivateSound, ANewEndWrittenAfterTheRunsEndIsHeardAtOnce) {
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.recording());
    QtClock clock;
    PulseSoundOutput output(clock, "Test");
    ASSERT_TRUE(waitFor([&] { return output.streaming(); }, 10000));
    output.start();
    ASSERT_EQ(output.write(twoTones(0.1, 440, 440)), std::size_t{9600});
    output.finish();
    ASSERT_TRUE(waitFor([&] { return output.played() >= 0.1; }, 10000));
    // What the device played of it reaches the recording.
    const double playedOutAt = secondsRecorded(recorder);
    ASSERT_TRUE(waitFor([&] { return secondsRecorded(recorder) > playedOutAt + 0.05; }, 10000));
    ASSERT_DOUBLE_EQ(output.dropUnsent(), 0.1);
    const std::size_t recordedFrom = recorder.samples().size();
    testing::internal::CaptureStderr();
    const double writtenAt = steadyNow();
    // Shorter than what the server waits for before it plays.
    ASSERT_EQ(output.write(twoTones(0.05, 1000, 1000)), std::size_t{4800});
    output.finish();
    // The end in whole frames, as the output counts it.
    const double end = static_cast<double>(SoundOutput::kRate * 15 / 100) / SoundOutput::kRate;
    const bool reached = waitFor([&] { return output.played() >= end; }, 10000);
    const double reachedAt = steadyNow();
    const double recordedBefore = secondsRecorded(recorder);
    ASSERT_TRUE(waitFor([&] { return secondsRecorded(recorder) > recordedBefore + 0.1; }, 10000));
    output.stop();
    const std::string lines = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(reached) << "the time heard never reached the new end";
    EXPECT_EQ(lines, "") << "taken for a stalled server";

    const std::vector<float> samples = recorder.samples();
    const std::span<const float> after = std::span<const float>(samples).subspan(recordedFrom);
    const HeardStretch heard = heardStretch(after);
    ASSERT_GE(heard.first, 0) << "the new end was not heard";
    EXPECT_NEAR(heard.heard, 0.05, 0.006);
    EXPECT_GT(toneLevel(after, 0, 1000), 0.01) << "what was heard was not the new end";
    const double heardAt = recorder.playedAt(recordedFrom / SoundOutput::kChannels +
                                             static_cast<std::size_t>(heard.first * SoundOutput::kRate));
    EXPECT_LT(heardAt - writtenAt, 0.15) << "the new end was held back";
    EXPECT_LT(reachedAt - writtenAt, 0.2) << "the time heard reached the new end late";
}

// The sound comes back by itself with the server, whether the server was restarted under a run
// that plays on or started only after the output was made (an editor opened before the desktop's
// sound): the run is heard again without being started again, and its time goes on at the wall
// clock's pace throughout, neither jumping when the server goes nor held back when it returns.
TEST_F(PrivateSound, TheSoundComesBackWithTheServer) {
    enum class Server { restartedUnderARun, startedAfterTheOutput };
    for (const Server server : {Server::restartedUnderARun, Server::startedAfterTheOutput}) {
        SCOPED_TRACE(server == Server::restartedUnderARun ? "restarted under a run" : "started after the output");
        if (server == Server::startedAfterTheOutput) {
            ASSERT_TRUE(soundServer("--stop"));
        }
        QtClock clock;
        PulseSoundOutput output(clock, "Test");
        if (server == Server::restartedUnderARun) {
            ASSERT_TRUE(waitFor([&] { return output.streaming(); }, 10000));
        }
        const std::vector<float> tone = twoTones(20, 440, 440);
        std::size_t handed = 0;
        const auto handOn = [&] {
            handed += output.write(std::span<const float>(tone).subspan(std::min(handed, tone.size())));
        };
        output.start();
        ASSERT_TRUE(waitFor([&] {
            handOn();
            return output.played() >= 0.5;
        }, 10000));
        if (server == Server::restartedUnderARun) {
            ASSERT_TRUE(soundServer("--stop", handOn));
        }
        const double wentAt = steadyNow();
        const double playedWhenGone = output.played();
        // How much less time was heard since the server went than passed on the wall clock.
        const auto lost = [&] { return steadyNow() - wentAt - (output.played() - playedWhenGone); };
        ASSERT_TRUE(waitFor([&] {
            handOn();
            return steadyNow() >= wentAt + 1;
        }, 10000));
        EXPECT_NEAR(lost(), 0, 0.05) << "without a server";
        EXPECT_FALSE(output.streaming());

        // The output tries as soon as the new server's socket is there, rather than at its next
        // timed try, which would come a good part of a second later.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        ASSERT_NE(runtime, nullptr);
        const std::filesystem::path socket = std::filesystem::path(runtime) / "pulse" / "native";
        std::optional<double> socketAt;
        std::optional<double> streamingAt;
        const auto handOnAndLook = [&] {
            handOn();
            if (!socketAt && std::filesystem::exists(socket)) socketAt = steadyNow();
            if (!streamingAt && output.streaming()) streamingAt = steadyNow();
        };
        ASSERT_TRUE(soundServer("--start", handOnAndLook));
        ASSERT_TRUE(waitFor([&] {
            handOnAndLook();
            return streamingAt.has_value();
        }, 10000)) << "no stream with the server back";
        ASSERT_TRUE(socketAt.has_value());
        EXPECT_LT(*streamingAt - *socketAt, 0.3) << "the server was found late";
        SoundRecorder recorder;
        ASSERT_TRUE(recorder.recording());
        EXPECT_TRUE(waitFor([&] {
            handOn();
            return heardStretch(recorder.samples()).heard >= 1;
        }, 10000)) << "not heard with the server back";
        // The time waits for the server's first sound as long as it takes to be heard (a freshly
        // started server's sink may render its first two seconds in one block, a device with a
        // long latency), and the slack at most beyond that.
        const std::vector<float> recorded = recorder.samples();
        const double heardAgainAt = recorder.playedAt(
            static_cast<std::size_t>(heardStretch(recorded).first * SoundOutput::kRate));
        EXPECT_GT(lost(), -0.05) << "the time jumped";
        EXPECT_LT(lost(), std::max(0.0, heardAgainAt - *streamingAt) + HeardTime::kStallSlack + 0.05)
            << "the time was held";
        output.stop();
        if (testing::Test::HasFailure()) break;
    }
}

}  // namespace
}  // namespace tarvi
