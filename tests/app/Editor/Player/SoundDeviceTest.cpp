#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/Player/Playback.h"
#include "app/Editor/QtClock.h"
#include "app/Support/MemoryVolumeStore.h"
#include "app/Support/PrivateSound.h"
#include "app/Support/SoundRecorder.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Library/PcmListenerBackend.h"
#include "platform/sound/PulseSoundOutput.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"
#include "support/Tones.h"

namespace tarvi {
namespace {
// The preview as the editor plays it on the sound device: a player over the standard sound output,
// its playback, and the pictures it showed counted.
struct DevicePreview {
    DevicePreview() { QObject::connect(&playback, &Playback::frameChanged, [this] { ++frames; }); }
    DevicePreview(const DevicePreview&) = delete;
    DevicePreview& operator=(const DevicePreview&) = delete;

    // Loads the first two seconds of `file` at `at`; whether its picture then shows.
    bool show(const std::filesystem::path& file, double at) {
        playback.load(Source{.path = file.string()}, TimeRange{0, 2}, at);
        return waitFor([&] { return player->readiness() == Readiness::ready && frames > 0; });
    }

    QtClock clock;
    std::unique_ptr<SoundOutput> output = SoundOutput::standard(clock, "Test");
    // Null unless the standard output is the device's.
    const PulseSoundOutput* device = dynamic_cast<const PulseSoundOutput*>(output.get());
    std::shared_ptr<CompositionPlayer> player = std::make_shared<CompositionPlayer>(clock, std::move(output));
    MemoryVolumeStore::Values stored;
    PreviewVolume volume{std::make_unique<MemoryVolumeStore>(stored)};
    Playback playback{player, clock, volume};
    int frames = 0;
};

TEST_F(PrivateSound, AtNormalSpeedTheDeviceKeepsTime) {
    DevicePreview preview;
    ASSERT_NE(preview.device, nullptr);
    Playback& playback = preview.playback;
    ASSERT_TRUE(preview.show(TestMedia::frames(), 0.2));
    playback.playPause();
    // Play starts with its first picture, whose drawing takes what it takes: the time is kept
    // from the moment the playhead moves.
    ASSERT_TRUE(waitFor([&] { return playback.time() > 0.2; }, 10000));
    QElapsedTimer wall;
    wall.start();
    const double moved = playback.time();
    ASSERT_TRUE(waitFor([&] { return playback.time() >= 1.0; }, 10000));
    const double elapsed = static_cast<double>(wall.elapsed()) / 1000;

    // The playhead follows the sound heard: never ahead of the wall clock, and never further
    // behind it than a stalled device allows.
    EXPECT_GE(elapsed, 1.0 - moved - 0.05);
    EXPECT_LT(elapsed, 1.0 - moved + 0.5);
    EXPECT_GT(preview.frames, 10);
    playback.pause();
    EXPECT_EQ(playback.rate(), 0);
}

// A source whose two sides differ is heard with each side on its own, at its own level, through the
// whole of the preview: the file read, its sound mixed, handed on and played by the device.
TEST_F(PrivateSound, EachSideOfAStereoSourceIsHeardOnItsOwn) {
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.recording());
    DevicePreview preview;
    Playback& playback = preview.playback;
    ASSERT_TRUE(preview.show(TestMedia::twoSides(), 0.2));
    const std::size_t recordedFrom = recorder.samples().size();
    playback.playPause();
    ASSERT_TRUE(waitFor([&] { return playback.time() >= 1.2; }, 10000));
    playback.pause();
    const double pausedAt = secondsRecorded(recorder);
    ASSERT_TRUE(waitFor([&] { return secondsRecorded(recorder) > pausedAt + 0.1; }, 10000));

    const std::vector<float> samples = recorder.samples();
    const std::span<const float> played = std::span<const float>(samples).subspan(recordedFrom);
    const HeardStretch heard = heardStretch(played);
    ASSERT_GT(heard.last - heard.first, 0.8) << "the source was not heard";
    // Half a second from well inside what was heard.
    const auto at = [](double seconds) {
        return static_cast<std::size_t>(seconds * SoundOutput::kRate) * SoundOutput::kChannels;
    };
    const std::span<const float> middle = played.subspan(at(heard.first + 0.2), at(0.5));
    struct Side {
        int side;
        double frequency;
        double amplitude;  // 0: not heard on that side
    };
    for (const auto& [side, frequency, amplitude] :
         {Side{0, 440, 0.5}, Side{0, 660, 0}, Side{1, 660, 0.25}, Side{1, 440, 0}}) {
        SCOPED_TRACE(testing::Message() << "side " << side << ", " << frequency << " Hz");
        const double level = toneLevel(middle, side, frequency);
        if (amplitude == 0)
            EXPECT_LT(level, 0.01);
        else
            EXPECT_NEAR(20 * std::log10(level / amplitude), 0, 1) << "level " << level;
    }
}

// A sound shorter than what the server waits for before it plays (a click) is heard whole when
// listened to, and the listen ends once its last sample was heard: the row then shows its play
// button again. So it is for every listen as a person tries one sound after another on the one
// output, however far its stream ran over the sounds before.
TEST_F(PrivateSound, AShortSoundListenedToIsHeardWholeAndEnds) {
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.recording());
    const TemporaryFolder folder;
    struct Case {
        double seconds;
        int listens;
    };
    for (const auto& [seconds, listens] : {Case{0.03, 1}, Case{0.05, 5}}) {
        const std::filesystem::path sound = folder.path() / (std::to_string(listens) + ".wav");
        TestMedia::ffmpeg("-f lavfi -i sine=frequency=1000:duration=" + std::to_string(seconds) +
                          " -ar 48000 -ac 2 '" + sound.string() + "'");
        QtClock clock;
        PcmListenerBackend backend(clock);
        ASSERT_TRUE(waitFor([&] { return secondsRecorded(recorder) > 0.1; }, 10000));
        for (int listen = 1; listen <= listens; ++listen) {
            SCOPED_TRACE(testing::Message() << seconds << " s, listen " << listen);
            const std::size_t recordedFrom = recorder.samples().size();
            const double recordedBefore = secondsRecorded(recorder);
            const std::unique_ptr<ListenerBackend::Preview> preview = backend.play(sound, 0, 1);
            ASSERT_NE(preview, nullptr);
            ASSERT_TRUE(waitFor([&] {
                preview->feed();
                return !preview->playing();
            }, 5000)) << "the listen never ended";
            const double endedAt = steadyNow();
            ASSERT_TRUE(waitFor([&] { return secondsRecorded(recorder) > recordedBefore + 0.5; }, 10000));

            const std::vector<float> samples = recorder.samples();
            const HeardStretch heard = heardStretch(std::span<const float>(samples).subspan(recordedFrom));
            EXPECT_NEAR(heard.heard, seconds, 0.006);
            const double lastHeardAt = recorder.playedAt(recordedFrom / SoundOutput::kChannels +
                                                         static_cast<std::size_t>(heard.last * SoundOutput::kRate));
            EXPECT_GT(endedAt, lastHeardAt - 0.01) << "ended before it was heard";
            EXPECT_LT(endedAt, lastHeardAt + 0.1) << "ended late";
        }
    }
}

// Play started a tenth of a second before the end of a video is heard at once and to the end,
// however little sound is left to give the device, and ends as its last sound is heard rather than
// a stalled server's slack later, on the clock.
TEST_F(PrivateSound, PlayJustBeforeTheEndIsHeardToTheEndAndEndsInTime) {
    SoundRecorder recorder;
    ASSERT_TRUE(recorder.recording());
    DevicePreview preview;
    ASSERT_NE(preview.device, nullptr);
    Playback& playback = preview.playback;
    ASSERT_TRUE(preview.show(TestMedia::twoSides(), 1.9));
    ASSERT_TRUE(waitFor([&] { return preview.device->streaming(); }, 10000));
    const std::size_t recordedFrom = recorder.samples().size();
    const double pressedAt = steadyNow();
    playback.playPause();
    ASSERT_EQ(playback.rate(), 1);
    ASSERT_TRUE(waitFor([&] { return playback.rate() == 0; }, 5000)) << "play never ended";
    const double endedAt = steadyNow();
    EXPECT_GE(playback.time(), 2 - 0.05);
    const double recordedBefore = secondsRecorded(recorder);
    ASSERT_TRUE(waitFor([&] { return secondsRecorded(recorder) > recordedBefore + 0.3; }, 10000));

    const std::vector<float> samples = recorder.samples();
    const HeardStretch heard = heardStretch(std::span<const float>(samples).subspan(recordedFrom));
    ASSERT_GE(heard.first, 0) << "nothing was heard";
    // Play stops as the time heard comes within a report of the end, and the stop silences what
    // the device still holds.
    EXPECT_GT(heard.heard, 0.06);
    EXPECT_LE(heard.heard, 0.1 + 0.006);
    const double lastHeardAt = recorder.playedAt(recordedFrom / SoundOutput::kChannels +
                                                 static_cast<std::size_t>(heard.last * SoundOutput::kRate));
    const double firstHeardAt = recorder.playedAt(recordedFrom / SoundOutput::kChannels +
                                                  static_cast<std::size_t>(heard.first * SoundOutput::kRate));
    EXPECT_LT(firstHeardAt - pressedAt, 0.1) << "heard late";
    EXPECT_GT(endedAt, lastHeardAt - 0.05) << "ended before its sound was heard";
    EXPECT_LT(endedAt, lastHeardAt + 0.1) << "ended late";
}



}  // namespace
}  // namespace tarvi
