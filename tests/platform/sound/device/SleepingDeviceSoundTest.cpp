#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Editor/QtClock.h"
#include "app/Support/DevicePlays.h"
#include "app/Support/MarkedSound.h"
#include "app/Support/PipeDevice.h"
#include "app/Support/PrivateSound.h"
#include "app/Support/WaitFor.h"
#include "platform/sound/HeardTime.h"
#include "platform/sound/PulseSoundOutput.h"

namespace tarvi {
namespace {

// A device that sleeps when nothing plays (headphones, a network speaker) on a server as a desktop
// runs it (tests/support/private-sound --desktop): the pipe sink sleeps once idle, its pipe runs
// empty, and the device rests. A desktop suspends an idle sink after 5 s, and so each play after a
// pause wakes the device.
class PrivateDesktopSoundSleepingDevice : public testing::Test {
protected:
    // How long the device rests before it sleeps: long enough to be told from the moments a
    // running sink leaves the pipe empty, short enough for many plays.
    static constexpr double kRest = 1;

    void SetUp() override {
        if (std::getenv("TARVI_PRIVATE_SOUND_DESKTOP") == nullptr)
            GTEST_SKIP() << "needs tests/support/private-sound --desktop";
    }

    static bool sleeps(const PipeDevice& device) { return waitFor([&] { return device.asleep(); }, 20000); }
};

// Headphones that take a moment to wake are no stopped server: the server goes on answering
// while they wake, and the time heard waits for their first sound, the picture with it, so that
// every beep of a play is heard with its picture, the first one too, and the log stays quiet.
TEST_F(PrivateDesktopSoundSleepingDevice, HeadphonesThatWakeSlowlyAreHeardWithTheirPicturesFromTheFirstBeep) {
    for (const double wakes : {0.5, 1.5}) {
        SCOPED_TRACE(testing::Message() << "a device that wakes in " << wakes << " s");
        PipeDevice device(64 * 1024, {.rest = kRest, .takes = wakes});
        ASSERT_TRUE(device.playing());
        const QtClock clock;
        const std::unique_ptr<PulseSoundOutput> output = outputOnPipe(clock);
        testing::internal::CaptureStderr();
        for (int play = 1; play <= 3; ++play) {
            SCOPED_TRACE("play " + std::to_string(play));
            ASSERT_TRUE(sleeps(device)) << "the device never went to sleep";
            expectEveryBeepInSync(playMarked(*output, device, 0.9), 5);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the waking device was taken for a stopped server";
        if (HasFailure()) break;
    }
}

// A sleeping device that takes much sound at once as it wakes (a deep pipe, as a network sink
// fills its far end's buffer) is given all it takes: a steady tone comes out whole from its first
// sound, without a hole. The output learns how much from the device's latency as it plays: the
// first play on a device it never heard awake may still have one.
TEST_F(PrivateDesktopSoundSleepingDevice, ADeviceThatTakesMuchAtOnceAsItWakesPlaysWithoutAHole) {
    for (const int pipeBytes : {128 * 1024, 256 * 1024}) {
        SCOPED_TRACE(testing::Message() << "a pipe of " << pipeBytes / 1024 << " KiB");
        PipeDevice device(pipeBytes, {.rest = kRest});
        ASSERT_TRUE(device.playing());
        const QtClock clock;
        const std::unique_ptr<PulseSoundOutput> output = outputOnPipe(clock);
        ASSERT_TRUE(sleeps(device)) << "the device never went to sleep";
        playTone(*output, device);
        for (int play = 1; play <= 5; ++play) {
            SCOPED_TRACE("play " + std::to_string(play));
            ASSERT_TRUE(sleeps(device)) << "the device never went to sleep";
            const HeardStretch tone = playTone(*output, device);
            EXPECT_NEAR(tone.heard, 1, 0.006) << "the tone was not heard whole";
            EXPECT_LT(tone.last - tone.first - tone.heard, 0.005) << "a hole in the tone";
        }
        if (HasFailure()) break;
    }
}

// A server frozen as a play starts on a sleeping device answers nothing: no device waking, which
// the server would go on answering for, but a stopped server. The time heard, which paces the
// picture, stands no longer than the device's latency and the slack, a frame's worth over, and
// then goes on by the clock; the log tells once that the server stopped playing, and once that it
// plays again when it goes on.
TEST_F(PrivateDesktopSoundSleepingDevice, AServerFrozenAsAPlayStartsHoldsThePictureForTheDevicesLatencyAndTheSlackOnly) {
    PipeDevice device(64 * 1024, {.rest = kRest});
    ASSERT_TRUE(device.playing());
    const QtClock clock;
    const std::unique_ptr<PulseSoundOutput> output = outputOnPipe(clock);
    ASSERT_TRUE(sleeps(device)) << "the device never went to sleep";
    MarkedRun run(*output);
    const std::vector<Reading>& readings = run.readings();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(soundServer("--freeze"));
    const double keyAt = steadyNow();
    output->start();
    const bool frozen = run.playOnUntil(keyAt + PulseSoundOutput::kRemakeStalled);
    const bool thawed = soundServer("--thaw");
    const bool playedOn = run.playOnUntil(steadyNow() + 1);
    output->stop();
    const std::string lines = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(frozen && thawed && playedOn);

    EXPECT_LT(longestStand(readings, keyAt, readings.back().at), device.latency() + HeardTime::kStallSlack + 0.05);
    EXPECT_EQ(lines,
              "tarvi: the sound server stopped playing: sound goes on silent until it plays\n"
              "tarvi: the sound server plays again: sound goes on\n");
}

}  // namespace
}  // namespace tarvi
