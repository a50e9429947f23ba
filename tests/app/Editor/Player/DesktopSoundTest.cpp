#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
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
#include "core/Render/VideoComposition.h"
#include "platform/sound/PulseSoundOutput.h"
#include "support/TestMedia.h"
#include "support/Tones.h"

namespace tarvi {
namespace {

// Plays through a sound server as a desktop runs it (tests/support/private-sound --desktop): its
// idle sink sleeps, nothing keeps it awake, and the recording of what it plays does not either.
// Many plays in one process, as a person's session has them.
class PrivateDesktopSound : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("TARVI_PRIVATE_SOUND_DESKTOP") == nullptr)
            GTEST_SKIP() << "needs tests/support/private-sound --desktop";
        ASSERT_TRUE(recorder.recording());
        playback.setPreviewScale(0.1);
        QObject::connect(&playback, &Playback::frameChanged, [this] { ++frames; });
        // As in an editor opened a while ago: making the stream woke the sink for a moment (the
        // server wakes a sink to make a stream on it), which then went back to sleep.
        ASSERT_TRUE(waitFor([this] { return sound.streaming(); }, 10000));
        ASSERT_TRUE(waitFor(sinkSleeps, 10000)) << "the sink never went to sleep";
    }

    bool showing(int after) {
        return waitFor([&] { return player->readiness() == Readiness::ready && frames > after; });
    }

    // What one play from rest at `from` did: how long from the key to the playhead moving, how
    // fast the playhead then went against the wall clock over `span` seconds of it, and the
    // sound recorded meanwhile.
    struct Play {
        double startSeconds = 0;
        double pace = 0;
        HeardStretch heard;
    };
    Play play(double from, double span = 0.6) {
        const int before = frames;
        playback.seek(from);
        EXPECT_TRUE(showing(before)) << "no still at " << from;
        const std::size_t recordedFrom = recorder.samples().size();
        Play made;
        QElapsedTimer wall;
        wall.start();
        playback.playPause();
        EXPECT_TRUE(waitFor([&] { return playback.time() > from; }, 10000)) << "play from " << from << " never moved";
        made.startSeconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        // The pace is read from the player the playhead follows, each time with the wall clock's
        // time of the reading: the playhead takes the player's time a tick at a time, and on a
        // loaded machine a tick's lag at either end of the span is much of the tolerance.
        const double movedAt = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        const double moved = player->currentTime();
        EXPECT_TRUE(waitFor([&] { return player->currentTime() >= moved + span; }, 10000));
        const double endAt = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        made.pace = (player->currentTime() - moved) / (endAt - movedAt);
        playback.pause();
        // The rest of what played reaches the recording.
        const auto recorded = [&] { return (recorder.samples().size() - recordedFrom) / SoundOutput::kChannels; };
        const std::size_t playedFrames = recorded();
        waitFor([&] { return recorded() >= playedFrames + SoundOutput::kRate / 5; }, 2000);
        made.heard = heardStretch(std::span<const float>(recorder.samples()).subspan(recordedFrom));
        return made;
    }

    SoundRecorder recorder{10, SoundRecorder::Sink::leftToSleep};
    QtClock clock;
    std::unique_ptr<PulseSoundOutput> output = std::make_unique<PulseSoundOutput>(clock, "Test");
    PulseSoundOutput& sound = *output;
    std::shared_ptr<CompositionPlayer> player = std::make_shared<CompositionPlayer>(clock, std::move(output));
    MemoryVolumeStore::Values stored;
    PreviewVolume volume{std::make_unique<MemoryVolumeStore>(stored)};
    Playback playback{player, clock, volume};
    int frames = 0;
};

// Thirty plays of the tone from rest in one process sound and move as the first did: each starts
// promptly, its playhead keeps the wall clock's pace (the sound device's clock paces it), and its
// sound comes whole, without holes. Some plays start on a sink that slept, some on one that
// another program woke just before (a recorder connecting), the rest right after the last play.
TEST_F(PrivateDesktopSound, ThirtyPlaysSoundAndMoveAsTheFirst) {
    playback.load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 0);
    ASSERT_TRUE(showing(0));
    for (int number = 1; number <= 30; ++number) {
        SCOPED_TRACE("play " + std::to_string(number));
        if (number % 10 == 0) {
            ASSERT_TRUE(waitFor(sinkSleeps, 10000)) << "the sink never went to sleep";
        }
        // Another program starts recording what the sink plays, which wakes it.
        std::optional<SoundRecorder> waking;
        if (number % 3 == 1) {
            waking.emplace(10, SoundRecorder::Sink::keptAwake);
            ASSERT_TRUE(waitFor([] { return !sinkSleeps(); }, 10000)) << "the sink did not wake";
        }
        // A second of play, so that a moment the sound's thread is kept from a processor on a loaded
        // machine weighs less in its pace than a stream that breaks down.
        const Play made = play(0.1 + 0.1 * (number % 8), 1.0);
        EXPECT_LT(made.startSeconds, 1.0);
        EXPECT_NEAR(made.pace, 1.0, 0.1);
        EXPECT_GT(made.heard.heard, 0.55);
        // A loaded machine (the whole suite beside it, under the sanitizers) may keep the sound's
        // thread from a processor for a moment; a stream that breaks down loses far more, in
        // pieces, and slows the playhead with it.
        EXPECT_LT(made.heard.last - made.heard.first - made.heard.heard, 0.05) << "holes in the sound";
        if (testing::Test::HasFailure()) break;
    }
}

// A video over one source whole, as the editor builds it from a project.
VideoComposition videoOf(const std::filesystem::path& file, double length) {
    Project project;
    project.groups.push_back(SourceGroup{.name = "Footage"});
    project.sources.push_back(Source{.group = project.groups[0].id, .path = file.string(), .length = length});
    Video video{.number = 1, .aspect = Video::Aspect::square};
    video.cuts.push_back(Cut{.source = project.sources[0].id, .start = 0, .end = length});
    return VideoComposition::make(video, project, {}, "", std::nullopt, 25.0);
}

// The first play of a video opened after another (one with no sound) starts as promptly and keeps
// time as well as any play: its sound was readied as it opened.
TEST_F(PrivateDesktopSound, TheFirstPlayAfterAnotherVideoOpensIsHeardAtOnce) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        playback.load(videoOf(TestMedia::mute(), 1), 0);
        ASSERT_TRUE(showing(frames));
        playback.load(videoOf(TestMedia::frames(), 2), 0);
        ASSERT_TRUE(showing(frames));
        const Play made = play(0.5);
        EXPECT_LT(made.startSeconds, 1.0);
        EXPECT_NEAR(made.pace, 1.0, 0.1);
        EXPECT_GT(made.heard.heard, 0.55);
        EXPECT_LT(made.heard.last - made.heard.first - made.heard.heard, 0.05) << "holes in the sound";
    }
}

// The tone's pitch in a stretch of a recording, from its rising crossings of zero on the left side.
double pitchOf(std::span<const float> samples) {
    int crossings = 0;
    for (std::size_t frame = 1; frame < samples.size() / SoundOutput::kChannels; ++frame)
        if (samples[(frame - 1) * SoundOutput::kChannels] < 0 && samples[frame * SoundOutput::kChannels] >= 0)
            ++crossings;
    return crossings / (static_cast<double>(samples.size() / SoundOutput::kChannels) / SoundOutput::kRate);
}

// Forward play at twice normal speed is heard, sped up with its pitch kept, and its playhead goes
// at twice the sound device's pace.
TEST_F(PrivateDesktopSound, AtTwiceNormalSpeedTheSoundIsHeardWithItsPitch) {
    playback.load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 0);
    ASSERT_TRUE(showing(0));
    const int before = frames;
    playback.seek(0.1);
    ASSERT_TRUE(showing(before));
    const std::size_t recordedFrom = recorder.samples().size();
    playback.shuttle(true);
    playback.shuttle(true);
    ASSERT_EQ(playback.rate(), 2);
    ASSERT_TRUE(waitFor([&] { return playback.time() > 0.1; }, 10000));
    QElapsedTimer wall;
    wall.start();
    const double moved = playback.time();
    ASSERT_TRUE(waitFor([&] { return playback.time() >= moved + 1.2; }, 10000));
    const double pace = (playback.time() - moved) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
    playback.pause();
    const std::size_t pausedAt = recorder.samples().size();
    const std::size_t tail = SoundOutput::kRate / 5 * SoundOutput::kChannels;
    waitFor([&] { return recorder.samples().size() >= pausedAt + tail; }, 2000);

    EXPECT_NEAR(pace, 2.0, 0.2);
    const std::vector<float> recorded = recorder.samples();
    const std::span<const float> played = std::span<const float>(recorded).subspan(recordedFrom);
    const HeardStretch heard = heardStretch(played);
    EXPECT_GT(heard.heard, 0.55) << "the sped-up sound was not heard";
    EXPECT_LT(heard.last - heard.first - heard.heard, 0.05) << "holes in the sound";
    const auto at = [](double seconds) {
        return static_cast<std::size_t>(seconds * SoundOutput::kRate) * SoundOutput::kChannels;
    };
    const double first = std::max(0.0, heard.first);
    EXPECT_NEAR(pitchOf(played.subspan(at(first + 0.1), at(0.3))), 440, 15) << "the pitch changed";
}

}  // namespace
}  // namespace tarvi
