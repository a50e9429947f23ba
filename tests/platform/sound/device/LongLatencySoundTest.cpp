#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Editor/QtClock.h"
#include "app/Support/DevicePlays.h"
#include "app/Support/PipeDevice.h"
#include "app/Support/PrivateSound.h"
#include "platform/sound/PulseSoundOutput.h"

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
        QtClock clock;
        const std::unique_ptr<PulseSoundOutput> output = outputOnPipe(clock);
        ASSERT_FALSE(HasFailure());
        // Each play starts from rest: the device played out what it held of the one before.
        ASSERT_TRUE(playOut(device));
        testing::internal::CaptureStderr();

        for (int play = 1; play <= 5; ++play) {
            SCOPED_TRACE("play " + std::to_string(play));
            expectEveryBeepInSync(playMarked(*output, device, 0.9), 5);
        }

        const HeardStretch tone = playTone(*output, device);
        EXPECT_NEAR(tone.heard, 1, 0.006) << "the tone was not heard whole";
        EXPECT_LT(tone.last - tone.first - tone.heard, 0.004) << "a hole in the tone";

        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the device was taken for a stalled server";
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace tarvi
