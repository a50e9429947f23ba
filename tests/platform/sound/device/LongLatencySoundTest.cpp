#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Editor/QtClock.h"
#include "app/Support/MarkedSound.h"
#include "app/Support/PipeDevice.h"
#include "app/Support/PrivateSound.h"
#include "app/Support/SoundRecorder.h"
#include "app/Support/WaitFor.h"
#include "platform/sound/PulseSoundOutput.h"
#include "support/ScopedEnvironment.h"
#include "support/Tones.h"

namespace tarvi {
namespace {

// The pipe sizes played on: 64 KiB hold about 0.34 s, as Bluetooth headphones and many network
// sinks keep, and 128 KiB about 0.68 s. Growing, so that each size takes whatever the pipe holds.
constexpr int kPipeSizes[] = {64 * 1024, 128 * 1024};

// Plays from rest on a device whose latency is longer than a stalled server is allowed: each play
// is heard with its pictures from its first moment (every beep, the first one too, as the time
// heard that paces the picture reaches it), the device is never taken for a stalled server (no
// line in the log, no stream made anew, which would lose sound and hold the picture), and a steady
// tone comes out whole from its first sample, without a hole.
TEST_F(PrivateSound, ADeviceWithALongLatencyIsHeardWithItsPicturesFromTheStart) {
    for (const int pipeBytes : kPipeSizes) {
        SCOPED_TRACE(testing::Message() << "a pipe of " << pipeBytes / 1024 << " KiB");
        PipeDevice device(pipeBytes);
        ASSERT_TRUE(device.playing());
        std::optional<ScopedEnvironment> onPipe(std::in_place, "PULSE_SINK", PipeDevice::kSink);
        QtClock clock;
        PulseSoundOutput output(clock, "Test");
        onPipe.reset();
        ASSERT_TRUE(waitFor([&] { return output.streaming(); }, 10000));
        // Each play starts from rest: the device played out what it held of the one before.
        const auto rest = [&] {
            const std::size_t stoppedAt = device.frames();
            return waitFor([&] {
                const double played = static_cast<double>(device.frames() - stoppedAt) / SoundOutput::kRate;
                return played > device.latency() + 0.1;
            }, 10000);
        };
        ASSERT_TRUE(rest());
        testing::internal::CaptureStderr();

        for (int play = 1; play <= 5; ++play) {
            SCOPED_TRACE("play " + std::to_string(play));
            const std::size_t playedFrom = device.frames();
            std::uint64_t handed = 0;
            std::vector<Reading> readings;
            output.start();
            ASSERT_TRUE(waitFor([&] {
                handed += output.write(markedSound(handed, SoundOutput::kRate / 10)) / SoundOutput::kChannels;
                readings.push_back({steadyNow(), output.played()});
                return readings.back().heard >= 0.9;
            }, 10000));
            output.stop();
            ASSERT_TRUE(rest());

            const std::vector<float> played = device.samples();
            std::vector<long> heardBeeps;
            const std::span<const float> playing =
                std::span<const float>(played).subspan(playedFrom * SoundOutput::kChannels);
            for (const Beep& beep : beepsIn(playing)) {
                // The device plays out what it holds after the stop, as any device does.
                const double playedAt = device.playedAt(playedFrom + beep.frame);
                if (playedAt > readings.back().at) continue;
                const std::optional<double> time = heardAt(readings, playedAt);
                ASSERT_TRUE(time.has_value()) << "a beep played before the play";
                const double beepAt = nearestBeep(beep, *time);
                EXPECT_NEAR(*time, beepAt, 0.045) << "beep at " << beepAt << " s of the run";
                heardBeeps.push_back(std::lround(beepAt / kBeepEvery));
            }
            // Each beep, by its number in the run: every one up to the last before the stop.
            EXPECT_EQ(heardBeeps, (std::vector<long>{0, 1, 2, 3, 4})) << "beeps missing";
        }

        const std::size_t toneFrom = device.frames();
        const std::vector<float> tone = twoTones(1, 440, 440);
        std::size_t handed = 0;
        output.start();
        ASSERT_TRUE(waitFor([&] {
            handed += output.write(std::span<const float>(tone).subspan(handed));
            if (handed == tone.size()) output.finish();
            return output.played() >= 1;
        }, 10000));
        output.stop();
        ASSERT_TRUE(rest());
        const std::vector<float> played = device.samples();
        const HeardStretch heard =
            heardStretch(std::span<const float>(played).subspan(toneFrom * SoundOutput::kChannels));
        EXPECT_NEAR(heard.heard, 1, 0.006) << "the tone was not heard whole";
        EXPECT_LT(heard.last - heard.first - heard.heard, 0.004) << "a hole in the tone";

        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the device was taken for a stalled server";
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace tarvi
