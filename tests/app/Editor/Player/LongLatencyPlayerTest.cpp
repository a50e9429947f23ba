#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/Player/Playback.h"
#include "app/Editor/QtClock.h"
#include "app/Support/DevicePlays.h"
#include "app/Support/MemoryVolumeStore.h"
#include "app/Support/PipeDevice.h"
#include "app/Support/PrivateSound.h"
#include "app/Support/WaitFor.h"
#include "platform/sound/PulseSoundOutput.h"
#include "support/TestMedia.h"
#include "support/Tones.h"

namespace tarvi {
namespace {

bool white(const QImage& picture) {
    return !picture.isNull() && qGray(picture.pixel(picture.width() / 2, picture.height() / 2)) > 200;
}

// The preview playing TestMedia::flashes() on the pipe device, noting when the present play's
// first white picture was handed to the view, on the steady clock.
struct FlashesOnThePipe {
    FlashesOnThePipe() {
        QObject::connect(&playback, &Playback::frameChanged, [this] {
            ++frames;
            if (pressed && !whiteShownAt && white(playback.frame())) whiteShownAt = steadyNow();
        });
        playback.load(Source{.path = TestMedia::flashes().string()}, TimeRange{0, 4}, 0);
    }
    FlashesOnThePipe(const FlashesOnThePipe&) = delete;
    FlashesOnThePipe& operator=(const FlashesOnThePipe&) = delete;

    QtClock clock;
    std::unique_ptr<PulseSoundOutput> output = outputOnPipe(clock);
    const PulseSoundOutput& sound = *output;
    std::shared_ptr<CompositionPlayer> player = std::make_shared<CompositionPlayer>(clock, std::move(output));
    MemoryVolumeStore::Values stored;
    PreviewVolume volume{std::make_unique<MemoryVolumeStore>(stored)};
    Playback playback{player, clock, volume};
    int frames = 0;
    bool pressed = false;
    std::optional<double> whiteShownAt;
};

// Plays of a video that flashes white and beeps at each whole second, each from rest on a whole
// second, on devices with a long latency whose sink never sleeps: each play's first white picture
// is shown as its first beep is heard, not a latency before it (while the sound is on its way,
// the still of the same moment already showing) nor after it. Twelve plays on each device in one
// process, as a person's session has them. The time heard cannot tell this: it waits at the
// run's start for the first beep however early the picture came.
TEST_F(PrivateSound, ADeviceWithALongLatencyShowsEachPlaysFirstPictureAsItsFirstSoundIsHeard) {
    // Growing, so that each size takes whatever the pipe holds.
    for (const int pipeBytes : {64 * 1024, 128 * 1024}) {
        SCOPED_TRACE(testing::Message() << "a pipe of " << pipeBytes / 1024 << " KiB");
        PipeDevice device(pipeBytes);
        ASSERT_TRUE(device.playing());
        FlashesOnThePipe preview;
        Playback& playback = preview.playback;
        ASSERT_TRUE(preview.sound.streaming());
        ASSERT_TRUE(waitFor([&] { return preview.player->readiness() == Readiness::ready && preview.frames > 0; }));
        testing::internal::CaptureStderr();

        for (int play = 1; play <= 12; ++play) {
            SCOPED_TRACE("play " + std::to_string(play));
            const double second = 1 + play % 3;
            const int before = preview.frames;
            playback.seek(second);
            ASSERT_TRUE(waitFor([&] { return preview.frames > before && white(playback.frame()); })) << "no still";
            // From rest: the device played out the play before.
            ASSERT_TRUE(playOut(device));
            const std::size_t heardFrom = device.frames();
            preview.pressed = true;
            preview.whiteShownAt.reset();
            playback.playPause();
            ASSERT_TRUE(waitFor([&] { return playback.time() >= second + 0.3; }, 10000)) << "play never moved";
            playback.pause();
            preview.pressed = false;
            ASSERT_TRUE(playOut(device));

            const std::vector<float> played = device.samples();
            const HeardStretch heard =
                heardStretch(std::span<const float>(played).subspan(heardFrom * SoundOutput::kChannels));
            ASSERT_GE(heard.first, 0) << "the first beep was never heard";
            ASSERT_TRUE(preview.whiteShownAt) << "no white picture shown";
            const double beepAt =
                device.playedAt(heardFrom + static_cast<std::size_t>(heard.first * SoundOutput::kRate));
            EXPECT_NEAR(beepAt - *preview.whiteShownAt, 0, 0.045) << "the first beep off its picture (positive: late)";
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the device was taken for a stalled server";
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace tarvi
