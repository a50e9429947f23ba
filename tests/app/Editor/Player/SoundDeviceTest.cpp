#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/Player/PulseSoundOutput.h"
#include "app/Editor/Player/Playback.h"
#include "app/Editor/QtClock.h"
#include "app/Support/MemoryVolumeStore.h"
#include "app/Support/SoundRecorder.h"
#include "app/Support/WaitFor.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// Needs a sound server: tests/support/private-sound starts one with a null sink.
class PrivateSound : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("TARVI_PRIVATE_SOUND") == nullptr) GTEST_SKIP() << "needs tests/support/private-sound";
    }
};

// `seconds` of 440 Hz at half scale on both sides.
std::vector<float> halfScaleTone(int seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * SoundOutput::kChannels * SoundOutput::kRate));
    for (std::size_t sample = 0; sample < samples.size(); ++sample)
        samples[sample] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 *
                                                             static_cast<double>(sample / SoundOutput::kChannels) /
                                                             SoundOutput::kRate));
    return samples;
}

// How long the recording runs so far, in seconds.
double secondsRecorded(SoundRecorder& recorder) {
    return static_cast<double>(recorder.samples().size()) / (SoundOutput::kChannels * SoundOutput::kRate);
}

TEST_F(PrivateSound, AtNormalSpeedTheDeviceKeepsTime) {
    QtClock clock;
    auto output = SoundOutput::standard(clock);
    ASSERT_NE(dynamic_cast<PulseSoundOutput*>(output.get()), nullptr);
    auto player = std::make_shared<CompositionPlayer>(clock, std::move(output));
    MemoryVolumeStore::Values stored;
    PreviewVolume volume{std::make_unique<MemoryVolumeStore>(stored)};
    Playback playback(player, clock, volume);
    int frames = 0;
    QObject::connect(&playback, &Playback::frameChanged, [&] { ++frames; });

    playback.load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 0.2);
    ASSERT_TRUE(waitFor([&] { return player->readiness() == Readiness::ready && frames > 0; }));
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
    EXPECT_GT(frames, 10);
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
    const std::vector<float> tone = halfScaleTone(1);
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
    const std::vector<float> tone = halfScaleTone(2);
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

}  // namespace
}  // namespace tarvi
