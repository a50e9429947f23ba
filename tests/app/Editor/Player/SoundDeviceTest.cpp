#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/Player/Playback.h"
#include "app/Editor/QtClock.h"
#include "app/Support/MemoryVolumeStore.h"
#include "app/Support/SoundRecorder.h"
#include "app/Support/WaitFor.h"
#include "platform/sound/PulseSoundOutput.h"
#include "support/TestMedia.h"
#include "support/Tones.h"

namespace tarvi {
namespace {

// Needs a sound server: tests/support/private-sound starts one with a null sink.
class PrivateSound : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("TARVI_PRIVATE_SOUND") == nullptr) GTEST_SKIP() << "needs tests/support/private-sound";
    }
};

// How long the recording runs so far, in seconds.
double secondsRecorded(SoundRecorder& recorder) {
    return static_cast<double>(recorder.samples().size()) / (SoundOutput::kChannels * SoundOutput::kRate);
}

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
    std::unique_ptr<SoundOutput> output = SoundOutput::standard(clock);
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

// The time heard is the sound played out: sound handed to the device is either heard or still
// waiting in it, never counted as waiting twice, which would hold the picture behind the sound by
// the device's buffer and start play only once the clock carries it.
TEST_F(PrivateSound, SoundHandedOnIsHeardOrWaiting) {
    QtClock clock;
    PulseSoundOutput output(clock);
    output.start();
    const std::vector<float> tenMilliseconds(SoundOutput::kChannels * SoundOutput::kRate / 100, 0.0f);
    std::size_t handed = 0;
    ASSERT_TRUE(waitFor([&] {
        handed += output.write(tenMilliseconds);
        return output.played() >= 0.3;
    }, 10000));
    const double seconds = static_cast<double>(handed) / (SoundOutput::kChannels * SoundOutput::kRate);
    // Less what the sound server reads ahead of the device and the device's own delay (about
    // 0.11 s with the private null sink), short of the stream's buffer as well (about 0.15 s).
    EXPECT_GE(output.played(), seconds - output.queued() - 0.15) << "handed " << seconds << " s";
    EXPECT_LE(output.played(), seconds + 0.01);
}

// Play started again soon after a stop is heard at once, as it is the first time: the device takes
// sound as it plays it from the start, rather than holding the run's first buffer for a while,
// which would leave the time heard running ahead of the sound and then slowing for seconds to meet
// it. (A device that renders in long blocks when idle does hold it: the private server keeps its
// sink awake, as a sound card is.) What the device does not take yet waits in the output, half a
// second of it at most.
TEST_F(PrivateSound, PlayStartedAgainAfterAStopIsHeardAtOnce) {
    QtClock clock;
    PulseSoundOutput output(clock);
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
    PulseSoundOutput output(clock);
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
    PulseSoundOutput output(clock);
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
    PulseSoundOutput output(clock);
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

}  // namespace
}  // namespace tarvi
