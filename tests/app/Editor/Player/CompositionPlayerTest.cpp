#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <QScopeGuard>

#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/Player/PictureWorker.h"
#include "app/Editor/Player/Playback.h"
#include "app/Editor/Player/PlayheadLead.h"
#include "app/Support/FakeClock.h"
#include "app/Support/MemoryVolumeStore.h"
#include "app/Support/WaitFor.h"
#include "core/Render/VideoComposition.h"
#include "platform/media/FrameReader.h"
#include "platform/media/PlaybackFirst.h"
#include "platform/sound/SilentSoundOutput.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// 5 s of a flat colour; with a 1 kHz tone when asked, else silence.
Path colourFootage(const Path& folder, const std::string& colour, bool tone) {
    const Path file = folder / (colour + ".mp4");
    const std::string sound = tone ? "sine=frequency=1000:sample_rate=48000:duration=5" : "anullsrc=r=48000:cl=mono";
    TestMedia::ffmpeg("-f lavfi -i color=c=" + colour + ":size=160x90:rate=30:duration=5 -f lavfi -i " + sound +
                      " -c:v libx264 -preset ultrafast -g 30 -pix_fmt yuv420p -c:a aac -t 5 '" + file.string() + "'");
    return file;
}

// Two sources cut end to end: red 0–5 s in silence, blue 5–10 s with the tone.
VideoComposition redThenBlue(const Path& folder) {
    Project project;
    project.groups.push_back(SourceGroup{.name = "Footage"});
    Video video{.number = 1, .aspect = Video::Aspect::square};
    for (const auto& [colour, tone] : {std::pair{"red", false}, std::pair{"blue", true}}) {
        Source source{.group = project.groups[0].id, .path = colourFootage(folder, colour, tone).string(), .length = 5};
        project.sources.push_back(source);
        video.cuts.push_back(Cut{.source = source.id, .start = 0, .end = 5});
    }
    return VideoComposition::make(video, project, {}, "", std::nullopt, 30.0);
}

// 4 s at 25 frames a second, picture n of luma 16 + 2n, with noise in its blue difference (which
// red does not show) that makes the file too large for the reader to hold whole; key pictures at
// frames 0 and 75, and between them the B-pictures in a pyramid: every second frame is one that
// others refer to.
Path farKeysFootage(const Path& folder, bool bPictures = true) {
    const Path file = folder / "far-keys.mp4";
    TestMedia::ffmpeg("-f lavfi -i \"color=gray:s=320x180:r=25:d=4,format=yuv420p,"
                      "geq=lum='16+N*2':cb='96+64*random(1)':cr=128\" "
                      "-c:v libx264 -qp 4 -g 75 -keyint_min 75 " +
                      std::string(bPictures ? "-bf 3 -x264-params scenecut=0:b-adapt=0:b-pyramid=normal "
                                            : "-bf 0 -x264-params scenecut=0 ") +
                      "-pix_fmt yuv420p '" + file.string() + "'");
    return file;
}

// The frame of farKeysFootage a shown colour is.
int farKeysFrameOf(QRgb colour) { return static_cast<int>(std::lround(qRed(colour) * 219.0 / 255.0 / 2.0)); }

// Holds a player's picture worker at its next reading of the clock once it has readied a given
// number of pictures for backward play, and notes the most it had readied at any reading. Lives
// as long as the clock that calls it; once disarmed it no longer asks the player.
class ReadyingGate {
public:
    explicit ReadyingGate(std::function<int()> readied) : readied_(std::move(readied)) {}

    // On the worker's thread, at each reading of the clock.
    void reading() {
        std::unique_lock guard(lock_);
        if (!armed_) return;
        const int readied = readied_();
        most_ = std::max(most_, readied);
        if (readied != holdAt_) return;
        held_ = true;
        changed_.wait(guard, [&] { return !armed_ || holdAt_ != readied; });
    }
    void holdAt(int readied) {
        {
            const std::lock_guard guard(lock_);
            holdAt_ = readied;
            held_ = false;
        }
        changed_.notify_all();
    }
    void release() { holdAt(-1); }
    void disarm() {
        {
            const std::lock_guard guard(lock_);
            armed_ = false;
        }
        changed_.notify_all();
    }
    bool held() const {
        const std::lock_guard guard(lock_);
        return held_;
    }
    int most() const {
        const std::lock_guard guard(lock_);
        return most_;
    }

private:
    std::function<int()> readied_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool armed_ = true;
    int holdAt_ = -1;
    bool held_ = false;
    int most_ = 0;
};

// The silent output, counting the times it was emptied and set going (on a device either leaves a
// gap in the sound), and noting what a run wrote before and after it was told its sound is all
// written; with a latency when given one, as a device that plays a run's first sound that long
// after it was set going.
class CountingSoundOutput final : public SoundOutput {
public:
    CountingSoundOutput(const Clock& clock, SilentSoundOutput::Listener listener)
        : silent_(clock, std::move(listener)) {}

    void start() override {
        ++starts;
        written = 0;
        writtenWhenFinished.reset();
        silent_.start();
    }
    void stop() override {
        ++stops;
        silent_.stop();
    }
    std::size_t write(std::span<const float> samples) override {
        const std::size_t taken = silent_.write(samples);
        written += taken / kChannels;
        return taken;
    }
    double dropUnsent() override { return silent_.dropUnsent(); }
    void finish() override {
        if (!writtenWhenFinished) writtenWhenFinished = written;
        silent_.finish();
    }
    double played() const override { return std::max(0.0, silent_.played() - latency); }
    double queued() const override { return silent_.queued(); }
    void setVolume(float volume) override { silent_.setVolume(volume); }

    double latency = 0;
    int starts = 0;
    int stops = 0;
    // Sample frames the present run wrote, and had written when first told its sound is all written.
    std::size_t written = 0;
    std::optional<std::size_t> writtenWhenFinished;

private:
    SilentSoundOutput silent_;
};

class CompositionPlayerTest : public testing::Test {
protected:
    CompositionPlayerTest() {
        playback.setPreviewScale(0.1);
        QObject::connect(&playback, &Playback::frameChanged, [this] { ++frames; });
    }

    bool ready() {
        return waitFor([this] { return player->readiness() != Readiness::loading; }) &&
               player->readiness() == Readiness::ready;
    }
    // A gate that holds the worker at its `reading`-th reading of the clock, counted from now; its
    // `most()` is the readings so far.
    std::shared_ptr<ReadyingGate> holdAtClockReading(int reading) {
        auto readings = std::make_shared<std::atomic<int>>(0);
        auto gate = std::make_shared<ReadyingGate>([readings] { return ++*readings; });
        gate->holdAt(reading);
        clock.onOtherThreadsReading([gate] { gate->reading(); });
        return gate;
    }
    // Loads through the playback, counting the pictures shown before.
    template <typename... Arguments>
    void load(Arguments&&... arguments) {
        framesBeforeLoad = frames;
        playback.load(std::forward<Arguments>(arguments)...);
    }
    // Ready, and showing the picture at the loaded place, which may come in the same turn of the
    // event loop as the readiness.
    bool showing() {
        return ready() && waitFor([this] { return frames > framesBeforeLoad; });
    }
    bool nextFrame() {
        const int seen = frames;
        return waitFor([&] { return frames > seen; });
    }
    QRgb centre() const {
        const QImage& image = playback.frame();
        return image.pixel(image.width() / 2, image.height() / 2);
    }
    // Moves the clock on in small steps, each once the workers have sound and `pictures` ready
    // (or have nothing more to give), as they would on a machine fast enough for the video.
    void play(double seconds, std::size_t pictures = 1) {
        for (double moved = 0; moved < seconds; moved += CompositionPlayer::kPumpInterval) {
            const bool playing = player->readiness() == Readiness::ready && player->rate() != 0;
            const bool soundLeads = player->rate() >= 1;
            if (playing)
                waitFor([&] {
                    return (!soundLeads || player->bufferedSound() >= 0.1) && player->bufferedFrames() >= pictures;
                }, 2000);
            clock.advance(CompositionPlayer::kPumpInterval);
        }
    }

    FakeClock clock;
    std::vector<float> heard;
    std::shared_ptr<DecoderCache> decoders = std::make_shared<DecoderCache>();
    CountingSoundOutput* output = nullptr;
    std::shared_ptr<CompositionPlayer> player = [this] {
        auto counting = std::make_unique<CountingSoundOutput>(clock, [this](std::span<const float> samples) {
            heard.insert(heard.end(), samples.begin(), samples.end());
        });
        output = counting.get();
        return std::make_shared<CompositionPlayer>(clock, std::move(counting), decoders);
    }();
    MemoryVolumeStore::Values stored;
    PreviewVolume volume{std::make_unique<MemoryVolumeStore>(stored)};
    Playback playback{player, clock, volume};
    int frames = 0;
    int framesBeforeLoad = 0;
};

TEST_F(CompositionPlayerTest, ExactSeeksShowTheCutUnderThePlayhead) {
    TemporaryFolder folder;
    load(redThenBlue(folder.path()), 2);
    ASSERT_TRUE(showing());
    EXPECT_EQ(playback.frame().size(), QSize(108, 108));
    EXPECT_GT(qRed(centre()), 200);
    EXPECT_LT(qBlue(centre()), 60);

    playback.seek(7);
    ASSERT_TRUE(nextFrame());
    EXPECT_GT(qBlue(centre()), 200);
    EXPECT_LT(qRed(centre()), 60);
}

TEST_F(CompositionPlayerTest, ARefreshWhilePausedRedrawsTheMomentWithTheNewPlan) {
    TemporaryFolder folder;
    load(redThenBlue(folder.path()), 2);
    ASSERT_TRUE(showing());
    ASSERT_GT(qRed(centre()), 200);

    Plan plan = *playback.box()->plan();
    plan.shots.clear();
    playback.refresh(plan);
    ASSERT_TRUE(nextFrame());
    EXPECT_LT(qRed(centre()), 60);
    EXPECT_EQ(playback.time(), 2);
}

// A ruler's seek between two frame starts leaves the playhead on the start of the frame showing; a
// shot put there by a framing key shows at once on the paused picture, and that frame exports
// with it.
TEST_F(CompositionPlayerTest, APausedPlayheadStandsOnTheFrameShowingAsItExports) {
    TemporaryFolder folder;
    const VideoComposition video = redThenBlue(folder.path());
    load(video, 1);
    ASSERT_TRUE(showing());
    playback.seek(2 + 0.6 / 30);
    ASSERT_TRUE(nextFrame());
    ASSERT_GT(qRed(centre()), 200);
    EXPECT_DOUBLE_EQ(playback.time(), 60.0 / 30);

    Plan plan = *playback.box()->plan();
    ASSERT_FALSE(plan.shots.empty());
    PlacedShot dipped = plan.shots.front();
    dipped.start = playback.time();
    dipped.implicit = false;
    dipped.shot.transition = "dip";
    plan.shots.push_back(dipped);
    playback.refresh(plan);
    ASSERT_TRUE(nextFrame());
    EXPECT_LT(qRed(centre()), 30) << "the shot begun at the playhead dips to black at its first moment";

    CompositionRenderer exporting(video.asset, video.video, std::nullopt, 1);
    const graphics::PixelBuffer exported = exporting.frame(60);
    const std::uint32_t middle = exported.row(exported.height() / 2)[exported.width() / 2];
    EXPECT_LT((middle >> 16) & 0xFF, 30U) << "frame 60 exports with the shot the paused picture shows";
}

// Play stops on the picture showing: the playhead takes that picture's frame start.
TEST_F(CompositionPlayerTest, StoppingPlayLeavesThePlayheadOnThePictureShowing) {
    TemporaryFolder folder;
    load(redThenBlue(folder.path()), 1);
    ASSERT_TRUE(showing());
    for (const char* keys : {"L", "J"}) {
        const double from = playback.time();
        playback.shuttle(*keys == 'L');
        play(0.31);
        ASSERT_NE(player->shownTime(), from) << keys;
        playback.pause();
        EXPECT_EQ(playback.time(), player->shownTime()) << keys;
        EXPECT_DOUBLE_EQ(playback.time() * 30, std::round(playback.time() * 30)) << keys;
    }
}

TEST_F(CompositionPlayerTest, SkimsShowFramesWithoutMovingThePlayhead) {
    Source source{.path = TestMedia::frames().string()};
    load(source, TimeRange{0, 2}, 1.0);
    ASSERT_TRUE(showing());
    playback.skim(0.4);
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(TestMedia::frameIndexOf(qRed(centre())), 10);
    playback.skim(1.2);
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(TestMedia::frameIndexOf(qRed(centre())), 30);
    EXPECT_EQ(playback.time(), 1.0);
    playback.endSkim();
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(TestMedia::frameIndexOf(qRed(centre())), 25);
}

TEST_F(CompositionPlayerTest, TheToneIsHeardFromTheSecondCutOn) {
    TemporaryFolder folder;
    load(redThenBlue(folder.path()), 4.5);
    ASSERT_TRUE(ready());
    playback.playPause();
    play(1.2);
    EXPECT_EQ(playback.rate(), 1);

    const std::size_t loud =
        std::find_if(heard.begin(), heard.end(), [](float s) { return std::abs(s) > 0.05F; }) - heard.begin();
    ASSERT_LT(loud, heard.size()) << "no tone heard in " << heard.size() / 2 << " frames";
    const double start = 4.5 + static_cast<double>(loud / SoundOutput::kChannels) / SoundOutput::kRate;
    EXPECT_NEAR(start, 5.0, 0.02);
}

// Forward play faster than normal is heard sped up, its pitch kept, and the playhead runs at that
// rate: at twice normal speed the tone of the second cut, a second into the run, comes half a
// second into the sound, still at 1 kHz.
TEST_F(CompositionPlayerTest, FastForwardIsHeardSpedUpWithItsPitch) {
    TemporaryFolder folder;
    load(redThenBlue(folder.path()), 4);
    ASSERT_TRUE(showing());
    playback.shuttle(true);
    playback.shuttle(true);
    ASSERT_EQ(playback.rate(), 2);
    play(1.2);
    EXPECT_NEAR(playback.time(), 6.4, 0.1);

    const auto frameOf = [](std::size_t sample) { return sample / SoundOutput::kChannels; };
    const std::size_t loud =
        std::find_if(heard.begin(), heard.end(), [](float s) { return std::abs(s) > 0.05F; }) - heard.begin();
    ASSERT_LT(loud, heard.size()) << "no tone heard in " << frameOf(heard.size()) << " frames";
    EXPECT_NEAR(static_cast<double>(frameOf(loud)) / SoundOutput::kRate, 0.5, 0.05);
    int crossings = 0;
    const std::size_t from = frameOf(loud) + SoundOutput::kRate / 20;
    const std::size_t to = std::min(frameOf(heard.size()), from + SoundOutput::kRate / 5);
    for (std::size_t frame = from + 1; frame < to; ++frame)
        if (heard[(frame - 1) * SoundOutput::kChannels] < 0 && heard[frame * SoundOutput::kChannels] >= 0) ++crossings;
    ASSERT_GT(to, from + SoundOutput::kRate / 10) << "too little of the tone heard";
    EXPECT_NEAR(crossings / (static_cast<double>(to - from) / SoundOutput::kRate), 1000, 30);
}

// L during forward play goes on from the sound the device holds to the new speed: the output is
// neither emptied nor set going again, the time heard moves on at every step, never faster than
// the new speed nor slower than the old, and 0.2 s after the key it moves at the new speed.
class ASpeedChange : public CompositionPlayerTest, public testing::WithParamInterface<int> {};

TEST_P(ASpeedChange, GoesOnFromTheSoundTheDeviceHolds) {
    const int pressesBefore = GetParam();
    TemporaryFolder folder;
    load(redThenBlue(folder.path()), 5.2);
    ASSERT_TRUE(showing());
    for (int press = 0; press < pressesBefore; ++press) playback.shuttle(true);
    const double before = player->rate();
    play(0.5);
    const int starts = output->starts;
    const int stops = output->stops;
    double time = player->currentTime();
    playback.shuttle(true);
    ASSERT_EQ(player->rate(), 2 * before);
    constexpr double step = CompositionPlayer::kPumpInterval;
    double atFifth = time;
    for (double moved = step; moved < 0.4 + step / 2; moved += step) {
        play(step);
        const double now = player->currentTime();
        EXPECT_GE(now - time, before * step * 0.99) << moved;
        EXPECT_LE(now - time, 2 * before * step * 1.01) << moved;
        time = now;
        if (moved < 0.2 + step / 2) atFifth = now;
    }
    EXPECT_EQ(output->starts, starts);
    EXPECT_EQ(output->stops, stops);
    EXPECT_NEAR((time - atFifth) / 0.2, 2 * before, 0.02 * before);
}

INSTANTIATE_TEST_SUITE_P(OneToTwoAndTwoToFour, ASpeedChange, testing::Values(1, 2));

TEST_F(CompositionPlayerTest, WithoutASoundDeviceTimeFollowsTheClock) {
    TemporaryFolder folder;
    load(redThenBlue(folder.path()), 1);
    ASSERT_TRUE(ready());
    for (float rate : {1.0F, 2.0F}) {
        playback.seek(1);
        while (playback.rate() < rate) playback.shuttle(true);
        play(1);
        EXPECT_NEAR(playback.time(), 1 + rate, 0.05) << rate;
        EXPECT_GT(frames, 0);
        playback.pause();
    }
}

TEST_F(CompositionPlayerTest, ARemixIsHeardAtOnceAndKeepsThePlace) {
    TemporaryFolder folder;
    auto made = redThenBlue(folder.path());
    load(made, 5.5);
    ASSERT_TRUE(ready());
    playback.playPause();
    play(0.3);
    ASSERT_FALSE(heard.empty());

    AudioMix silent;
    for (const auto& track : made.asset.tracks())
        if (track.kind == TrackKind::sound)
            silent.inputParameters.push_back({track.id, {{0, 0, {0, made.asset.duration()}}}});
    made.audioMix = silent;
    const double before = playback.time();
    ASSERT_TRUE(playback.remix(made));
    EXPECT_NEAR(playback.time(), before, 1e-9);
    EXPECT_EQ(playback.rate(), 1);
    const std::size_t remixedFrom = heard.size();
    play(0.3);
    ASSERT_GT(heard.size(), remixedFrom);
    const float loudest =
        std::abs(*std::max_element(heard.begin() + static_cast<std::ptrdiff_t>(remixedFrom), heard.end(),
                                   [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_LT(loudest, 0.01F);
}

TEST_F(CompositionPlayerTest, ASourceShowsItsOwnFramesUpright) {
    Source source{.path = TestMedia::frames().string()};
    load(source, TimeRange{0, 2}, 1.0);
    ASSERT_TRUE(showing());
    EXPECT_EQ(TestMedia::frameIndexOf(qRed(centre())), 25);
    playback.seek(0.52);
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(TestMedia::frameIndexOf(qRed(centre())), 13);

    Source phone{.path = TestMedia::phone().string()};
    playback.setPreviewScale(1);
    load(phone, TimeRange{0, 1}, 0);
    ASSERT_TRUE(showing());
    EXPECT_EQ(playback.frame().size(), QSize(90, 160));
}

TEST_F(CompositionPlayerTest, BackwardPlayShowsFramesInFallingOrder) {
    Source source{.path = TestMedia::frames().string()};
    load(source, TimeRange{0, 2}, 1.5);
    ASSERT_TRUE(showing());
    std::vector<int> shown;
    QObject::connect(&playback, &Playback::frameChanged,
                     [&] { shown.push_back(TestMedia::frameIndexOf(qRed(centre()))); });
    playback.shuttle(false);
    play(0.6);

    // 15 frames pass; a loaded machine draws every second (fourth, …) frame of a stretch once its
    // drawing falls behind, so only a few are sure to show.
    ASSERT_GE(shown.size(), 4U);
    // Falling, across the stretches they were drawn in, no frame twice.
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end(), [](int before, int after) { return after >= before; }),
              shown.end())
        << testing::PrintToString(shown);
    // Frame 37 shows at rest; the run starts from the frame before it, shown at once.
    EXPECT_EQ(shown.front(), 36);
    // The time goes back with the pictures: at the rate where they keep up (to frame 21 here);
    // slower where the worker expects the next later than those it has would last (a slow build),
    // the clock then spreading them over the wait rather than running ahead of them.
    EXPECT_LT(playback.time(), 30.0 / 25);
    EXPECT_GE(shown.back(), 36.0 - 0.6 * 25 - 2) << testing::PrintToString(shown);
    EXPECT_NEAR(playback.time(), shown.back() / 25.0, PlayheadLead::kMost) << testing::PrintToString(shown);
}

// Forward from rest, at normal speed (Space, L) and faster, play reads on from the decoder that
// drew the still showing, which stands on its picture: it opens no decoder of its own, which
// would go back to the key picture first, and shows the frames in order from the one at rest.
// Each speed starts from a fresh player: a run stopped just before may still be drawing.
class ForwardPlayFromRest : public CompositionPlayerTest, public testing::WithParamInterface<int> {};

TEST_P(ForwardPlayFromRest, ReadsOnFromTheStill) {
    const int presses = GetParam();
    const int rest = presses == 1 ? 25 : 12;
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, rest / 25.0);
    ASSERT_TRUE(showing());
    ASSERT_TRUE(waitFor([&] { return TestMedia::frameIndexOf(qRed(centre())) == rest; }));
    const int opened = decoders->timesOpened();
    std::vector<int> shown;
    const auto watching = QObject::connect(&playback, &Playback::frameChanged,
                                           [&] { shown.push_back(TestMedia::frameIndexOf(qRed(centre()))); });
    for (int press = 0; press < presses; ++press) playback.shuttle(true);
    play(0.4);
    playback.pause();
    QObject::disconnect(watching);
    EXPECT_EQ(decoders->timesOpened(), opened);
    ASSERT_GE(shown.size(), 4U);
    EXPECT_GE(shown.front(), rest);
    EXPECT_LE(shown.front(), rest + 2 * presses);
    EXPECT_GT(shown.back(), rest + 3);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << testing::PrintToString(shown);
}

INSTANTIATE_TEST_SUITE_P(AtNormalSpeedAndFaster, ForwardPlayFromRest, testing::Values(1, 2));

// A movie of 60 frames a second shows every frame at normal speed, where drawing keeps up, and
// every second one at twice the speed: as many pictures a second as the movie has.
TEST_F(CompositionPlayerTest, ASixtyFrameMovieShowsSixtyPicturesASecond) {
    TemporaryFolder folder;
    const Path file = folder.path() / "sixty.mp4";
    TestMedia::ffmpeg("-f lavfi -i \"color=gray:s=160x90:r=60:d=1,format=yuv420p,geq=lum='16+N*3':cb=128:cr=128\" "
                      "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=1 -c:v libx264 -qp 4 -g 30 "
                      "-pix_fmt yuv420p -c:a aac -shortest '" + file.string() + "'");
    const auto frameShown = [&] { return static_cast<int>(std::lround(qRed(centre()) * 219.0 / 255.0 / 3.0)); };
    for (const int presses : {1, 2}) {
        load(Source{.path = file.string()}, TimeRange{0, 1}, 0.1);
        ASSERT_TRUE(showing());
        std::vector<int> shown;
        const auto watching = QObject::connect(&playback, &Playback::frameChanged, [&] { shown.push_back(frameShown()); });
        for (int press = 0; press < presses; ++press) playback.shuttle(true);
        // Waiting for the worker to draw ahead as far as it may, so that it never falls behind.
        play(0.3, PictureWorker::kQueued);
        playback.pause();
        QObject::disconnect(watching);
        // The run's first picture is the frame showing at rest.
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        ASSERT_GE(shown.size(), 8U) << presses;
        std::vector<int> steps(shown.size());
        std::adjacent_difference(shown.begin(), shown.end(), steps.begin());
        EXPECT_EQ(std::vector<int>(steps.begin() + 1, steps.end()), std::vector<int>(steps.size() - 1, presses))
            << presses << ": " << testing::PrintToString(shown);
    }
}

// A still whose backward play soon needs pictures far from their key picture (here the end of a
// group of 3 s, just before the key picture the still follows): reaching them would take longer
// than the moment kept before the still shows, so the stretch after that moment is drawn while
// the player rests, and backward play shows it without decoding, even once nothing more can be
// read from the file.
TEST_F(CompositionPlayerTest, AStillFarFromTheKeyPictureBeforeHasTheStretchBackwardPlayNeedsDrawnAtRest) {
    TemporaryFolder folder;
    const Path file = farKeysFootage(folder.path());
    load(Source{.path = file.string()}, TimeRange{0, 4}, 81 / 25.0);
    ASSERT_TRUE(showing());
    // The still shows frame 81; frames 75 to 80 are its decoder's, the second before them is drawn.
    ASSERT_TRUE(waitFor([&] { return player->readiedPictures() == 25; }));
    std::filesystem::resize_file(file, 0);
    std::vector<int> shown;
    QObject::connect(&playback, &Playback::frameChanged, [&] { shown.push_back(farKeysFrameOf(centre())); });
    playback.shuttle(false);
    ASSERT_TRUE(waitFor([&] { return player->bufferedFrames() >= 31; }));
    play(1.1);
    // From the frame before the still's, down across the key picture to the second before it.
    std::vector<int> falling(25);
    std::iota(falling.rbegin(), falling.rend(), 56);
    ASSERT_GE(shown.size(), falling.size()) << testing::PrintToString(shown);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(falling.size())), falling);
}

// Where nothing was readied at rest (the machine busy, play asked for at once), backward play
// from a still shows the moment kept before it and then, every second frame, the pictures its
// decoder met on the way there, without reading the file (cut to nothing here). The frames
// before them, reached from their key picture, follow from that picture on, drawn as the run's
// decoder meets them rather than reached again.
struct MetOnTheWay {
    const char* what;
    bool fileCut;
    // Without them every picture is one the next refers to: every second frame shows all the same.
    bool bPictures;
    // Every second frame shown from `sparseFrom` to `sparseTo`, then every frame from `keyTo` to
    // the key picture at frame 1 (none where 0): drawing takes no time on the test's clock.
    int sparseFrom;
    int sparseTo;
    int keyTo;
};

class BackwardPlayFromAStill : public CompositionPlayerTest, public testing::WithParamInterface<MetOnTheWay> {};

TEST_P(BackwardPlayFromAStill, ShowsThePicturesItsDecoderMetOnTheWay) {
    TemporaryFolder folder;
    const Path file = farKeysFootage(folder.path(), GetParam().bPictures);
    load(Source{.path = file.string()}, TimeRange{0, 4}, 74 / 25.0);
    ASSERT_TRUE(showing());
    if (GetParam().fileCut) std::filesystem::resize_file(file, 0);
    std::vector<int> shown;
    QObject::connect(&playback, &Playback::frameChanged, [&] { shown.push_back(farKeysFrameOf(centre())); });
    playback.shuttle(false);
    // The moment kept whole (65..73), then the two seconds before it sparsely, then from the key
    // picture, which shows at frame 1 with B-pictures (the pictures before it show first).
    std::vector<int> falling(9);
    std::iota(falling.rbegin(), falling.rend(), 65);
    for (int frame = GetParam().sparseFrom; frame >= GetParam().sparseTo; frame -= 2) falling.push_back(frame);
    for (int frame = GetParam().keyTo; frame >= 1; --frame) falling.push_back(frame);
    // Each picture waited for: the playhead moves only while one is there to show.
    while (shown.size() < falling.size() && waitFor([&] { return player->bufferedFrames() > 0; }, 10000))
        clock.advance(CompositionPlayer::kPumpInterval);
    ASSERT_GE(shown.size(), falling.size()) << testing::PrintToString(shown);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(falling.size())), falling);
}

INSTANTIATE_TEST_SUITE_P(Sparse, BackwardPlayFromAStill,
                         testing::Values(MetOnTheWay{"FileCut", true, true, 64, 16, 0},
                                         MetOnTheWay{"FileWhole", false, true, 64, 16, 14},
                                         MetOnTheWay{"NoBPictures", true, false, 63, 17, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// Of large pictures a still's decoder keeps behind its picture only as many as its bytes allow,
// fewer than the moment backward play from rest starts with: those it keeps show at once, without
// reading the file (cut to nothing here), and then those it kept sparsely before the moment, every
// second frame, however much of the moment it let go between.
struct LargePictures {
    const char* what;
    int rate;
    int frames;
    int still;
    std::vector<int> shown;  // the frames shown first
};

class BackwardPlayFromAStillOfLargePictures : public CompositionPlayerTest,
                                              public testing::WithParamInterface<LargePictures> {};

TEST_P(BackwardPlayFromAStillOfLargePictures, ShowsThePicturesItsDecoderKeeps) {
    const LargePictures& large = GetParam();
    TemporaryFolder folder;
    const Path file = folder.path() / "large.mp4";
    TestMedia::ffmpeg("-f lavfi -i \"color=gray:s=320x180:r=" + std::to_string(large.rate) +
                      ",format=yuv420p,geq=lum='16+N*4':cb=128:cr=128,scale=3840:2160:flags=neighbor\" -frames:v " +
                      std::to_string(large.frames) + " -c:v libx264 -preset ultrafast -qp 10 -g 60 -bf 0 "
                      "-pix_fmt yuv420p '" + file.string() + "'");
    const double rate = large.rate;
    load(Source{.path = file.string()}, TimeRange{0, large.frames / rate}, large.still / rate);
    ASSERT_TRUE(showing());
    ASSERT_EQ(TestMedia::frameIndexOf(qRed(centre())), large.still);
    std::filesystem::resize_file(file, 0);
    std::vector<int> shown;
    QObject::connect(&playback, &Playback::frameChanged,
                     [&] { shown.push_back(TestMedia::frameIndexOf(qRed(centre()))); });
    playback.shuttle(false);
    while (shown.size() < large.shown.size() && waitFor([&] { return player->bufferedFrames() > 0; }, 10000))
        clock.advance(CompositionPlayer::kPumpInterval);
    ASSERT_GE(shown.size(), large.shown.size()) << testing::PrintToString(shown);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(large.shown.size())),
              large.shown);
}

// 12.4 MB each: five fit the bytes kept behind, seven those kept sparsely (frames 12 to 18 at 60
// frames a second, 16 frames before the five); drawn from cold, three would show.
INSTANTIATE_TEST_SUITE_P(
    Kept, BackwardPlayFromAStillOfLargePictures,
    testing::Values(LargePictures{"TwentyFiveFramesASecond", 25, 30, 20, {19, 18, 17, 16}},
                    LargePictures{"SixtyFramesASecond", 60, 42, 40, {39, 38, 37, 36, 35, 18, 16, 14, 12}}),
    [](const auto& info) { return std::string(info.param.what); });

// The stretch after the pictures a still's decoder keeps must be reached from its key picture:
// the run's decoder sets out for it before the first kept picture is drawn, not once they are.
TEST_F(CompositionPlayerTest, BackwardPlayFromAStillReachesOnWhileItsKeptPicturesAreDrawn) {
    TemporaryFolder folder;
    load(Source{.path = farKeysFootage(folder.path()).string()}, TimeRange{0, 4}, 60 / 25.0);
    ASSERT_TRUE(showing());
    ASSERT_EQ(decoders->openCount(), 1);
    // The decoders open when the worker first reads the clock going back, as it starts drawing.
    auto openAtFirstReading = std::make_shared<std::atomic<int>>(-1);
    clock.onOtherThreadsReading([openAtFirstReading, decoders = decoders] {
        int none = -1;
        openAtFirstReading->compare_exchange_strong(none, decoders->openCount());
    });
    playback.shuttle(false);
    ASSERT_TRUE(waitFor([&] { return *openAtFirstReading >= 0; }));
    EXPECT_EQ(*openAtFirstReading, 2) << "the still's decoder and the run's";
}

// 3 s of 3840 × 2160 at 30 frames a second, picture n of luma 16 + 2n (farKeysFrameOf reads it),
// a key picture only at frame 0 and no B-pictures: 12.4 MB each, a still's decoder keeps five of
// them whole behind its picture and seven sparsely, every frame, before the moment it keeps.
Path largeFarKeysFootage(const Path& folder) {
    const Path file = folder / "large-far-keys.mp4";
    TestMedia::ffmpeg("-f lavfi -i \"color=gray:s=320x180:r=30:d=3,format=yuv420p,geq=lum='16+N*2':cb=128:cr=128,"
                      "scale=3840:2160:flags=neighbor\" -c:v libx264 -preset ultrafast -qp 10 -g 250 -bf 0 "
                      "-pix_fmt yuv420p '" + file.string() + "'");
    return file;
}

// A still far from its key picture has the stretch after the moment its decoder keeps readied at
// rest, every frame, which takes a while to reach. Where backward play starts before any of it
// is drawn, it shows the pictures the still's decoder kept sparsely instead, unless the readying
// set out longer ago than those would show. Of large pictures those kept sparsely are few, just
// before the moment, and the stretch being readied reaches back beyond them: its part before
// them follows them, every frame.
struct SoonAfterAStill {
    const char* what;
    bool large;          // largeFarKeysFootage at rest on frame 88, else farKeysFootage on frame 74
    double readyingFor;  // seconds the readying has gone on when play starts
    // The frames shown first: runs falling from `from` to `to` every `step` frames.
    struct Falling {
        int from;
        int to;
        int step;
    };
    std::vector<Falling> shown;
};

class BackwardPlaySoonAfterAStill : public CompositionPlayerTest,
                                    public testing::WithParamInterface<SoonAfterAStill> {};

TEST_P(BackwardPlaySoonAfterAStill, ShowsThePicturesKeptSparselyWhereTheReadiedOnesComeLater) {
    const SoonAfterAStill& soon = GetParam();
    TemporaryFolder folder;
    const Path file = soon.large ? largeFarKeysFootage(folder.path()) : farKeysFootage(folder.path());
    // The worker's readings of the clock with the run's decoder open and nothing readied: the
    // first as the readying sets out, which it notes, the next as play decides what to show.
    auto readings = std::make_shared<std::atomic<int>>(0);
    auto gate = std::make_shared<ReadyingGate>([this, readings, decoders = decoders] {
        return decoders->openCount() == 2 && player->readiedPictures() == 0 ? ++*readings : 0;
    });
    clock.onOtherThreadsReading([gate] { gate->reading(); });
    const auto disarming = qScopeGuard([gate] { gate->disarm(); });
    gate->holdAt(1);
    load(Source{.path = file.string()}, TimeRange{0, soon.large ? 3.0 : 4.0}, soon.large ? 88 / 30.0 : 74 / 25.0);
    ASSERT_TRUE(showing());
    ASSERT_TRUE(waitFor([&] { return gate->held(); }));
    std::vector<int> shown;
    QObject::connect(&playback, &Playback::frameChanged, [&] { shown.push_back(farKeysFrameOf(centre())); });
    // Play comes before the readying has drawn anything.
    playback.shuttle(false);
    gate->holdAt(2);
    ASSERT_TRUE(waitFor([&] { return gate->held(); }));
    clock.advance(soon.readyingFor);
    gate->release();
    std::vector<int> expected;
    for (const auto& falling : soon.shown)
        for (int frame = falling.from; frame >= falling.to; frame -= falling.step) expected.push_back(frame);
    // Each picture waited for, however long reaching it takes: the playhead moves only while one
    // is there to show.
    while (shown.size() < expected.size() && waitFor([&] { return player->bufferedFrames() > 0; }, 10000))
        clock.advance(CompositionPlayer::kPumpInterval);
    ASSERT_GE(shown.size(), expected.size()) << testing::PrintToString(shown);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
}

// The moment kept whole, then every frame readied or every second frame kept sparsely.
INSTANTIATE_TEST_SUITE_P(
    Readying, BackwardPlaySoonAfterAStill,
    testing::Values(SoonAfterAStill{"JustSetOut", false, 0, {{73, 65, 1}, {64, 56, 2}}},
                    SoonAfterAStill{"LongUnderWay", false, 2.5, {{73, 65, 1}, {64, 60, 1}}},
                    SoonAfterAStill{"LargePicturesJustSetOut", true, 0, {{87, 83, 1}, {77, 71, 2}, {70, 61, 1}}}),
    [](const auto& info) { return std::string(info.param.what); });

// Backward play from rest on frame 81 of farKeysFootage, where the stretch 51..75 is readied at
// rest (the worker held there after 5 pictures): the run hands on the moment kept before the still
// (76..80), takes the readying over where it stands, and is held again as it sets out to draw its
// eighth picture, frame 58.
class ReadiedStretchTakenOver : public CompositionPlayerTest {
protected:
    void SetUp() override {
        clock.onOtherThreadsReading([gate = gate] { gate->reading(); });
        gate->holdAt(5);
        load(Source{.path = file.string()}, TimeRange{0, 4}, 81 / 25.0);
        ASSERT_TRUE(showing());
        ASSERT_TRUE(waitFor([&] { return gate->held(); }));
        QObject::connect(&playback, &Playback::frameChanged, [this] { shown.push_back(farKeysFrameOf(centre())); });
        playback.shuttle(false);
        gate->holdAt(7);
        ASSERT_TRUE(waitFor([&] { return gate->held(); }));
    }
    // Lets the worker go however the test ends, so that the player can stop it.
    void TearDown() override { gate->disarm(); }

    TemporaryFolder folder;
    const Path file = farKeysFootage(folder.path());
    std::shared_ptr<ReadyingGate> gate = std::make_shared<ReadyingGate>([this] { return player->readiedPictures(); });
    std::vector<int> shown;
};

// Under load the playhead can pass pictures of the stretch readied at rest before the run that
// took it over has drawn them, as far as it runs ahead of the picture showing. The run draws none
// it has passed: they would only be dropped, and the pictures still to show, and the stretch
// before them, would wait for them.
TEST_F(ReadiedStretchTakenOver, NoPictureThePlayheadPassedIsDrawn) {
    // The playhead goes on while the worker is held, as far as it runs ahead of frame 76: into
    // frame 69.
    for (double moved = 0; moved < 1; moved += CompositionPlayer::kPumpInterval) {
        QCoreApplication::processEvents();
        clock.advance(CompositionPlayer::kPumpInterval);
    }
    ASSERT_EQ(shown, std::vector<int>({80, 79, 78, 77, 76}));
    ASSERT_NEAR(player->currentTime(), 76 / 25.0 - PlayheadLead::kMost, 1e-9);
    gate->release();
    play(1);
    EXPECT_LE(gate->most(), 20) << "of 25, the pictures for frames 51 to 70 at most";
    for (int frame = 70; frame >= 52; --frame)
        EXPECT_NE(std::find(shown.begin(), shown.end(), frame), shown.end())
            << frame << " in " << testing::PrintToString(shown);
}

// J pressed again while the run draws the readied stretch, far from its key picture: the faster
// run goes on with what was drawn of it, every second frame, where its decoder stands, rather than
// reaching the stretch again from the key picture. The file is cut to nothing once part of it is
// drawn: what the faster run shows of it can only be what was drawn.
TEST_F(ReadiedStretchTakenOver, ByFasterPlayGoesOnWhereItsDecoderStands) {
    std::filesystem::resize_file(file, 0);
    playback.shuttle(false);
    ASSERT_EQ(player->rate(), -2);
    gate->release();
    play(2);
    // After the moment kept, the pictures drawn at 1x, every second one.
    auto next = std::find(shown.begin(), shown.end(), 76);
    for (const int frame : {58, 56, 54, 52}) {
        next = std::find(next, shown.end(), frame);
        ASSERT_NE(next, shown.end()) << frame << " after 76 in " << testing::PrintToString(shown);
    }
}

// While the first pictures of backward play wait to be shown, the stretch before them is drawn.
TEST_F(CompositionPlayerTest, BackwardPlayDrawsTheStretchBeforeWhileOneShows) {
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 1.9);
    ASSERT_TRUE(showing());
    playback.shuttle(false);
    // The clock stands, so none of the first stretch's pictures (back to the key picture at frame
    // 40, 7 of them) is shown: the pictures beyond them were drawn ahead.
    EXPECT_TRUE(waitFor([&] { return player->bufferedFrames() > 8; }));
}

// Backward play decodes about twice what it shows: while it runs, pictures made for later (the
// strips' stills, on threads that give way) wait, and go on once it stops.
TEST_F(CompositionPlayerTest, PicturesForLaterWaitWhileBackwardPlayDraws) {
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 1.9);
    ASSERT_TRUE(showing());
    playback.shuttle(false);
    // The clock stands, so the run draws ahead and then waits for its pictures to show.
    ASSERT_TRUE(waitFor([&] { return player->bufferedFrames() > 0; }));
    std::atomic<int> made = -1;
    std::jthread forLater([&made] {
        const PlaybackFirst::GivingWay givingWay;
        FrameReader reader(TestMedia::frames(), {});
        const std::optional<VideoFrame> picture = reader.frame(1.0);
        made = picture ? TestMedia::frameIndexOf(picture->row(picture->height / 2)[picture->width / 2 * 4 + 2]) : -2;
    });
    ASSERT_TRUE(waitFor([] { return PlaybackFirst::waiting() == 1; }));
    EXPECT_EQ(made, -1);
    playback.pause();
    ASSERT_TRUE(waitFor([&made] { return made != -1; }));
    EXPECT_EQ(made, 25);
}

// A run starts its clock, or its sound, with its first picture: time spent drawing the first
// pictures must not leave them behind the playhead, dropped.
TEST_F(CompositionPlayerTest, ARunShowsItsFirstFrameHoweverLongItTakesToDraw) {
    struct Case {
        const char* what;
        double from;
        const char* keys;  // J backward, L forward, pressed from paused
        double drawing;    // clock seconds that pass before the first picture is in
        int first;         // the frame shown first; going back, the one before frame 37 showing
    };
    const std::vector<Case> cases = {
        {"backward", 1.5, "J", 0.5, 36},
        {"backward at twice the speed", 1.5, "JJ", 0.3, 35},
        // 0.5 lies inside frame 12, which shows as it is at 0.5: the run goes on with the next.
        {"forward at four times the speed", 0.5, "LLL", 0.2, 13},
        {"forward at normal speed, the sound leading", 0.5, "L", 0.2, 13},
    };
    // While the keys are pressed the worker is held at its next reading of the clock, which it
    // reads going back before the first stretch it draws: a run that a later key replaces hands on
    // no picture, and the last run draws its own first pictures. (Going on from the pictures an
    // earlier run drew is another behaviour, with a test of its own.)
    auto gate = std::make_shared<ReadyingGate>([] { return 0; });
    clock.onOtherThreadsReading([gate] { gate->reading(); });
    const auto disarming = qScopeGuard([gate] { gate->disarm(); });
    Source source{.path = TestMedia::frames().string()};
    for (const Case& c : cases) {
        load(source, TimeRange{0, 2}, c.from);
        ASSERT_TRUE(showing()) << c.what;
        std::vector<int> shown;
        const auto connection = QObject::connect(&playback, &Playback::frameChanged,
                                                 [&] { shown.push_back(TestMedia::frameIndexOf(qRed(centre()))); });
        gate->holdAt(0);
        for (const char* key = c.keys; *key != 0; ++key) playback.shuttle(*key == 'L');
        gate->release();
        // Pictures reach the player through its event loop, so none is in while the clock moves.
        clock.advance(c.drawing);
        EXPECT_EQ(playback.time(), c.from) << c.what;
        play(0.2);
        QObject::disconnect(connection);
        playback.pause();

        ASSERT_FALSE(shown.empty()) << c.what;
        EXPECT_EQ(shown.front(), c.first) << c.what << ": " << testing::PrintToString(shown);
        EXPECT_NE(playback.time(), c.from) << c.what;
    }
}

// On a device with a long latency a play's first picture, already due as the play starts, shows
// as the play's first sound is heard, as every later picture shows with its own, and not while
// that sound is on its way.
TEST_F(CompositionPlayerTest, APlaysFirstPictureShowsAsItsFirstSoundIsHeard) {
    output->latency = 0.3;
    // Frame 25 begins at 1 s: the play's first picture is the one its start shows.
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 1);
    ASSERT_TRUE(showing());
    std::vector<int> shown;
    const auto connection = QObject::connect(&playback, &Playback::frameChanged,
                                             [&] { shown.push_back(TestMedia::frameIndexOf(qRed(centre()))); });
    const auto disconnecting = qScopeGuard([&] { QObject::disconnect(connection); });
    playback.playPause();
    ASSERT_TRUE(waitFor([&] { return player->bufferedFrames() > 0; })) << "no picture drawn to show";
    play(0.29);
    EXPECT_TRUE(shown.empty()) << "shown before its sound was heard: " << testing::PrintToString(shown);
    play(0.03);
    ASSERT_FALSE(shown.empty()) << "not shown as its sound was heard";
    EXPECT_EQ(shown.front(), 25);
}

// J during forward play turns the picture back at once: no picture further forward shows after
// the press, and the first one back comes within a frame.
TEST_F(CompositionPlayerTest, TurningBackDuringForwardPlayReachesThePictureAtOnce) {
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 0.2);
    ASSERT_TRUE(showing());
    playback.shuttle(true);
    play(0.8);
    const int forward = TestMedia::frameIndexOf(qRed(centre()));
    const double pressed = playback.time();
    std::vector<int> shown;
    QObject::connect(&playback, &Playback::frameChanged,
                     [&] { shown.push_back(TestMedia::frameIndexOf(qRed(centre()))); });

    playback.shuttle(false);
    EXPECT_EQ(player->rate(), -1);
    // Within one frame (of 25 a second) the picture showing at the press, or the one before it.
    play(0.04);
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.front(), static_cast<int>(std::floor(pressed * 25)));
    EXPECT_GE(shown.front(), forward - 1);
    play(0.3);
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << testing::PrintToString(shown);
    EXPECT_LT(shown.back(), forward - 3) << testing::PrintToString(shown);
    EXPECT_LT(playback.time(), pressed);
}

// Backward the clock paces the pictures (forward the sound leads, at any speed). Where they fall
// behind it, the playhead waits near the picture showing instead of running on without it (and
// then leaping back to it at K), going on as pictures come again, to the span's start.
TEST_F(CompositionPlayerTest, ThePlayheadWaitsNearThePictureShowingWherePicturesFallBehind) {
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 0.8);
    ASSERT_TRUE(showing());
    int shown = TestMedia::frameIndexOf(qRed(centre()));
    QObject::connect(&playback, &Playback::frameChanged, [&] { shown = TestMedia::frameIndexOf(qRed(centre())); });
    double furthest = 0;
    const auto lookEach = [&](double seconds) {
        for (double moved = 0; moved < seconds; moved += CompositionPlayer::kPumpInterval) {
            clock.advance(CompositionPlayer::kPumpInterval);
            furthest = std::max(furthest, std::abs(playback.time() - shown / 25.0));
        }
    };

    // Forward at twice the speed, to set out from further on.
    playback.shuttle(true);
    playback.shuttle(true);
    play(0.3);
    ASSERT_GT(shown, 30);

    // Turned back with the worker held at its next reading of the clock, which it reads going
    // back before any stretch it draws: the pictures shown going forward (from frame 20) show
    // again, then none.
    auto gate = std::make_shared<ReadyingGate>([] { return 0; });
    clock.onOtherThreadsReading([gate] { gate->reading(); });
    const auto disarming = qScopeGuard([gate] { gate->disarm(); });
    gate->holdAt(0);
    const int turnedAt = shown;
    playback.shuttle(false);
    ASSERT_EQ(player->rate(), -1);
    ASSERT_TRUE(waitFor([&] { return gate->held(); }));
    furthest = 0;
    for (double moved = 0; moved < 1.5; moved += CompositionPlayer::kPumpInterval) {
        QCoreApplication::processEvents();
        lookEach(CompositionPlayer::kPumpInterval);
    }
    ASSERT_LT(shown, turnedAt);
    EXPECT_LE(furthest, 0.3) << "backward, showing frame " << shown;
    EXPECT_GT(playback.time(), 0.1) << "the picture never reached the start";
    EXPECT_EQ(playback.rate(), -1);

    // K leaves the playhead on the picture showing.
    playback.pause();
    EXPECT_NEAR(playback.time(), shown / 25.0, 1e-9);

    // Backward play goes on as pictures come again, and stops at the span's start.
    gate->release();
    playback.shuttle(false);
    play(2.5);
    EXPECT_EQ(playback.rate(), 0);
    EXPECT_LE(shown, 1);
    EXPECT_LE(playback.time(), 0.05);
}

// Going back, where the stretch being decoded is expected only well after the pictures already
// drawn would have shown at pace, the clock slows so that they spread over the wait rather than
// show and then stand, the playhead staying by the picture. What decoding costs is learnt from
// the still: frames 40 (a key picture) to 47 took 0.8 s, so the three frames before 41, reached
// from the key picture at 30, are expected 1.1 s after J; meanwhile the six pictures the still's
// decoder keeps (46 to 41) show.
TEST_F(CompositionPlayerTest, BackwardPlaySpreadsThePicturesItHasOverTheWaitForTheNext) {
    // The worker is held at a given reading of the clock: the still's second (as it ends, so that
    // it takes 0.8 s), and after J the one as the stretch before 40 draws its first picture.
    auto gate = holdAtClockReading(2);
    const auto disarming = qScopeGuard([gate] { gate->disarm(); });
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 1.9);
    ASSERT_TRUE(waitFor([&] { return gate->held(); }));
    clock.advance(0.8);
    gate->release();
    ASSERT_TRUE(showing());
    ASSERT_EQ(TestMedia::frameIndexOf(qRed(centre())), 47);
    // The kept stretch reads the clock as it starts, at its first picture and as it ends; the
    // next as it starts and at its first picture.
    gate->holdAt(gate->most() + 5);
    std::vector<std::pair<int, double>> shown;
    QObject::connect(&playback, &Playback::frameChanged,
                     [&] { shown.emplace_back(TestMedia::frameIndexOf(qRed(centre())), clock.now()); });
    const double pressed = clock.now();
    playback.shuttle(false);
    ASSERT_TRUE(waitFor([&] { return gate->held(); }));
    ASSERT_TRUE(waitFor([&] { return player->bufferedFrames() >= 6; }));

    double furthest = 0;
    for (double moved = 0; moved < 1.2; moved += CompositionPlayer::kPumpInterval) {
        QCoreApplication::processEvents();
        clock.advance(CompositionPlayer::kPumpInterval);
        if (!shown.empty()) furthest = std::max(furthest, std::abs(playback.time() - shown.back().first / 25.0));
    }
    std::vector<int> frames;
    double longest = 0;
    double before = pressed;
    for (const auto& [frame, at] : shown) {
        frames.push_back(frame);
        longest = std::max(longest, at - before);
        before = at;
    }
    ASSERT_EQ(frames, std::vector<int>({46, 45, 44, 43, 42, 41}));
    // Shown at pace they would all be up within 0.2 s.
    EXPECT_GE(shown.back().second - pressed, 0.75) << "the pictures were not spread over the wait";
    EXPECT_LE(longest, 0.25);
    EXPECT_LE(furthest, PlayheadLead::kMost + 1e-9);
    gate->release();
}

// J during backward play goes on twice as fast from the pictures already drawn below the
// playhead: its first picture comes at once, rather than once a stretch is decoded from its key
// picture again.
TEST_F(CompositionPlayerTest, FasterBackwardPlayGoesOnFromThePicturesAlreadyDrawn) {
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 1.9);
    ASSERT_TRUE(showing());
    int shown = TestMedia::frameIndexOf(qRed(centre()));
    QObject::connect(&playback, &Playback::frameChanged, [&] { shown = TestMedia::frameIndexOf(qRed(centre())); });
    playback.shuttle(false);
    // The clock stands while the run draws every frame down to the start, and then waits.
    ASSERT_TRUE(waitFor([&] { return player->bufferedFrames() == 47; }));
    play(0.2);
    const int pressedOn = shown;
    ASSERT_LT(pressedOn, 46);

    // The worker is held at its next reading of the clock, which it reads before each stretch it
    // draws: no new stretch is drawn.
    auto gate = std::make_shared<ReadyingGate>([] { return 0; });
    clock.onOtherThreadsReading([gate] { gate->reading(); });
    const auto disarming = qScopeGuard([gate] { gate->disarm(); });
    gate->holdAt(0);
    playback.shuttle(false);
    ASSERT_EQ(player->rate(), -2);
    EXPECT_TRUE(waitFor([&] { return player->bufferedFrames() > 0; })) << "no picture drawn before";
    clock.advance(0.1);
    EXPECT_LT(shown, pressedOn);
    EXPECT_GE(shown, pressedOn - 6);

    gate->release();
    play(1.5);
    EXPECT_EQ(playback.rate(), 0);
    EXPECT_LE(shown, 2) << "every second frame drawn";
}

// Where the frames the worker passes over leave the next picture drawn further from the one
// showing than the playhead may run ahead of it, that picture would never fall due from where the
// playhead waits: the playhead goes on to it at once. Turned back from play at eight times the
// speed, the pictures shown going forward show again, seven frames (0.28 s) apart.
TEST_F(CompositionPlayerTest, ThePlayheadGoesOnAtOnceToAPictureDrawnBeyondWhereItWaits) {
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 0.2);
    ASSERT_TRUE(showing());
    int shown = TestMedia::frameIndexOf(qRed(centre()));
    QObject::connect(&playback, &Playback::frameChanged, [&] { shown = TestMedia::frameIndexOf(qRed(centre())); });
    for (int press = 0; press < 4; ++press) playback.shuttle(true);
    ASSERT_EQ(player->rate(), 8);
    play(0.1);
    ASSERT_GT(shown, 12);

    playback.shuttle(false);
    ASSERT_EQ(player->rate(), -1);
    double furthest = 0;
    for (double moved = 0; moved < 1.5 && playback.rate() != 0; moved += CompositionPlayer::kPumpInterval) {
        play(CompositionPlayer::kPumpInterval);
        furthest = std::max(furthest, std::abs(playback.time() - shown / 25.0));
    }
    EXPECT_EQ(playback.rate(), 0) << "stood on frame " << shown;
    EXPECT_LE(shown, 1);
    EXPECT_LE(furthest, PlayheadLead::kMost + 1 / 25.0);
}

// Makes each reading of the clock by a player's worker take a while on the test's clock, as
// drawing does on a slow machine: the worker waits at the reading until the test, having moved the
// clock on meanwhile, serves it, the player showing what it has. Lives as long as the clock that
// calls it; once disarmed it lets the worker go.
class SlowReadings {
public:
    // On the worker's thread, at each reading of the clock.
    void reading() {
        std::unique_lock guard(lock_);
        if (!armed_) return;
        const std::uint64_t ticket = ++asked_;
        changed_.wait(guard, [&] { return !armed_ || served_ >= ticket; });
    }
    bool waiting() const {
        const std::lock_guard guard(lock_);
        return asked_ > served_;
    }
    void serve() {
        {
            const std::lock_guard guard(lock_);
            served_ = asked_;
        }
        changed_.notify_all();
    }
    void disarm() {
        {
            const std::lock_guard guard(lock_);
            armed_ = false;
        }
        changed_.notify_all();
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool armed_ = true;
    std::uint64_t asked_ = 0;
    std::uint64_t served_ = 0;
};

// 3 s at 30 frames a second, picture n of luma 16 + 2n (farKeysFrameOf reads it), key pictures at
// frames 0 and 45.
Path thirtyFramesFootage(const Path& folder) {
    const Path file = folder / "thirty.mp4";
    TestMedia::ffmpeg("-f lavfi -i \"color=gray:s=320x180:r=30:d=3,format=yuv420p,geq=lum='16+N*2':cb=128:cr=128\" "
                      "-c:v libx264 -qp 4 -g 45 -keyint_min 45 -bf 0 -x264-params scenecut=0 -pix_fmt yuv420p '" +
                      file.string() + "'");
    return file;
}

// Where backward play falls behind, the player holds the playhead near the picture showing; the
// pictures drawn in time come from where it waits, spread out, rather than from where it would
// have run on to, the frames between leapt over at once. On a slow machine, where each stretch
// takes 0.3 s or more to draw, backward play from five frames after a key picture falls behind
// reaching the frames before it from the key picture before: at every look the time reported
// stands within 0.3 s of the picture showing (also as pictures come, before the next pump shows
// them), no two pictures shown lie further apart, and K leaves the playhead on the picture.
TEST_F(CompositionPlayerTest, ThePlayheadStaysByThePictureWhereBackwardPlayFallsBehind) {
    TemporaryFolder folder;
    load(Source{.path = thirtyFramesFootage(folder.path()).string()}, TimeRange{0, 3}, 50 / 30.0);
    ASSERT_TRUE(showing());
    int shown = farKeysFrameOf(centre());
    ASSERT_EQ(shown, 50);
    int furthestApart = 0;
    QObject::connect(&playback, &Playback::frameChanged, [&] {
        const int frame = farKeysFrameOf(centre());
        furthestApart = std::max(furthestApart, shown - frame);
        shown = frame;
    });
    double furthest = 0;
    const auto look = [&] { furthest = std::max(furthest, std::abs(player->currentTime() - shown / 30.0)); };
    auto slow = std::make_shared<SlowReadings>();
    clock.onOtherThreadsReading([slow] { slow->reading(); });
    const auto disarming = qScopeGuard([slow] { slow->disarm(); });

    playback.shuttle(false);
    // Opening the run's decoder takes a while.
    ASSERT_TRUE(waitFor([&] { return slow->waiting(); }));
    constexpr double kEachReading = 0.15;
    double reading = 0;
    for (double moved = 0; moved < 4 && shown > 30; moved += CompositionPlayer::kPumpInterval) {
        QCoreApplication::processEvents();
        look();
        if (slow->waiting() && (reading += CompositionPlayer::kPumpInterval) >= kEachReading - 1e-9) {
            reading = 0;
            slow->serve();
            // On to its next reading, or to handing on what it drew and waiting for room, which
            // only the pumps give. A worker neither reading nor with the player's queue full is
            // still drawing: the clock waits for it however slowly a loaded machine lets it draw,
            // or it would fall further behind than the readings make it.
            if (!waitFor([&] { return slow->waiting(); }, 300))
                waitFor([&] { return slow->waiting() || player->bufferedFrames() >= PictureWorker::kQueued; });
            look();
        }
        // Looked at between pumps too, as a viewer paints and a person watches.
        for (int half = 0; half < 2; ++half) {
            clock.advance(CompositionPlayer::kPumpInterval / 2);
            look();
        }
    }
    ASSERT_LE(shown, 30) << "backward play stood on frame " << shown;
    EXPECT_LE(furthest, 0.3) << "showing frame " << shown;
    EXPECT_LE(furthestApart, 9);
    playback.pause();
    EXPECT_NEAR(playback.time(), shown / 30.0, 1e-9);
}

TEST_F(CompositionPlayerTest, ARunWhoseFirstPictureNeverComesMovesOnAfterAWhile) {
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 1.5);
    ASSERT_TRUE(ready());
    playback.shuttle(false);
    // No picture reaches the player while the clock moves without its event loop.
    clock.advance(CompositionPlayer::kFirstPictureWait - 0.1);
    EXPECT_EQ(playback.time(), 1.5);
    clock.advance(0.5);
    EXPECT_LT(playback.time(), 1.5);
    // Still without a picture of its own, it waits near the picture showing, rather than running
    // away from it to the span's start.
    clock.advance(1.5);
    EXPECT_GE(playback.time(), 1.5 - PlayheadLead::kMost - 1e-9);
    EXPECT_EQ(playback.rate(), -1);
}

TEST_F(CompositionPlayerTest, ANewPreviewScaleRedrawsTheMomentAtThatSize) {
    playback.setPreviewScale(0.5);
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 0.8);
    ASSERT_TRUE(showing());
    EXPECT_EQ(playback.frame().size(), QSize(160, 120));

    playback.setPreviewScale(0.25);
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(playback.frame().size(), QSize(80, 60));
    EXPECT_EQ(TestMedia::frameIndexOf(qRed(centre())), 20);
    EXPECT_EQ(playback.time(), 0.8);

    // A viewer lays itself out as its video opens, while the player is still loading it.
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 0.4);
    playback.setPreviewScale(0.5);
    ASSERT_TRUE(showing());
    EXPECT_TRUE(waitFor([&] { return playback.frame().size() == QSize(160, 120); }));
    EXPECT_EQ(TestMedia::frameIndexOf(qRed(centre())), 10);
}

// A place asked for as the viewer's new size opens is drawn once, at that size: drawn first at the
// size before, its picture would hold up the one at the new size for as long as it takes to draw
// (seconds, far from a key picture of a 4K video).
TEST_F(CompositionPlayerTest, APlaceAskedForAsANewSizeOpensIsDrawnOnlyAtThatSize) {
    // The worker is held at its fourth reading of the clock: a still reads it as it starts and
    // once its picture is handed on, so the fourth ends the first still after the loaded one.
    auto gate = holdAtClockReading(4);
    const auto disarming = qScopeGuard([gate] { gate->disarm(); });
    playback.setPreviewScale(0.5);
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 0.8);
    ASSERT_TRUE(showing());
    ASSERT_EQ(playback.frame().size(), QSize(160, 120));

    playback.setPreviewScale(0.25);
    playback.seek(0.4);
    ASSERT_TRUE(waitFor([&] { return gate->held(); }));
    EXPECT_TRUE(waitFor([&] {
        return playback.frame().size() == QSize(80, 60) && TestMedia::frameIndexOf(qRed(centre())) == 10;
    })) << "the place was drawn at the size before first";
    gate->release();
}

// A viewer lays itself out again once its picture shows: at the new size the moment showing is
// drawn again, and play from it reads on, by the decoder that drew it, which stands on its
// picture; a decoder opened afresh would decode again from the key picture before it, for a
// large video seconds that play waits. Play pressed at once (before the item opened at the new
// size) reads on from it too, at the new size.
class ANewPreviewScaleAtRest : public CompositionPlayerTest, public testing::WithParamInterface<bool> {};

TEST_P(ANewPreviewScaleAtRest, DrawsOnWithTheDecodersItHad) {
    const bool playAtOnce = GetParam();
    playback.setPreviewScale(0.5);
    load(Source{.path = TestMedia::frames().string()}, TimeRange{0, 2}, 0.8);
    ASSERT_TRUE(showing());
    ASSERT_TRUE(waitFor([&] { return TestMedia::frameIndexOf(qRed(centre())) == 20; }));
    const int opened = decoders->timesOpened();

    playback.setPreviewScale(0.25);
    if (!playAtOnce) {
        ASSERT_TRUE(waitFor([&] { return playback.frame().size() == QSize(80, 60); }));
        EXPECT_EQ(TestMedia::frameIndexOf(qRed(centre())), 20);
        EXPECT_EQ(decoders->timesOpened(), opened) << "the moment was decoded afresh at the new size";
    }
    std::vector<int> shown;
    std::vector<QSize> sizes;
    QObject::connect(&playback, &Playback::frameChanged, [&] {
        shown.push_back(TestMedia::frameIndexOf(qRed(centre())));
        sizes.push_back(playback.frame().size());
    });
    playback.shuttle(true);
    play(0.4);
    playback.pause();
    EXPECT_EQ(decoders->timesOpened(), opened) << "play decoded afresh at the new size";
    ASSERT_GE(shown.size(), 4U);
    EXPECT_GE(shown.front(), 20);
    EXPECT_TRUE(std::ranges::is_sorted(shown)) << testing::PrintToString(shown);
    EXPECT_EQ(sizes.back(), QSize(80, 60));
}

INSTANTIATE_TEST_SUITE_P(OpenedOrNot, ANewPreviewScaleAtRest, testing::Bool());

TEST_F(CompositionPlayerTest, AFileThatCannotBeReadFails) {
    TemporaryFolder folder;
    Source source{.path = (folder.path() / "missing.mp4").string()};
    load(source, TimeRange{0, 5}, 2);
    EXPECT_FALSE(ready());
    EXPECT_EQ(player->readiness(), Readiness::failed);
    EXPECT_EQ(playback.time(), 2);
    playback.playPause();
    play(0.2);
    EXPECT_EQ(playback.time(), 2);
}

// A video over frames() whole, cut in two at `splitAt` seconds when given, as a split leaves it.
VideoComposition framesVideo(std::optional<double> splitAt = std::nullopt) {
    static const Project project = [] {
        Project made;
        made.groups.push_back(SourceGroup{.name = "Footage"});
        made.sources.push_back(Source{.group = made.groups[0].id, .path = TestMedia::frames().string(), .length = 2});
        return made;
    }();
    Video video{.number = 1, .aspect = Video::Aspect::square};
    video.cuts.push_back(Cut{.source = project.sources[0].id, .start = 0, .end = 2});
    if (splitAt) video.splitAtTime(*splitAt);
    return VideoComposition::make(video, project, {}, "", std::nullopt, 25.0);
}

// An edit while playing rebuilds the video, and play goes on through it: while the rebuilt video
// opens, the picture before stays and the playhead moves on; its pictures then follow the last
// one shown, never one further back, read on by the decoders play was reading rather than
// decoded again from a key picture.
TEST_F(CompositionPlayerTest, AVideoRebuiltWhilePlayingPlaysOnWithoutStandingOrSteppingBack) {
    load(framesVideo(), 0.2);
    ASSERT_TRUE(showing());
    playback.playPause();
    play(0.4, 2);
    const int opened = decoders->timesOpened();
    std::vector<int> shown{TestMedia::frameIndexOf(qRed(centre()))};
    std::vector<double> times{playback.time()};
    bool blank = false;
    QObject::connect(&playback, &Playback::frameChanged, [&] {
        blank = blank || playback.frame().isNull();
        if (!playback.frame().isNull()) shown.push_back(TestMedia::frameIndexOf(qRed(centre())));
    });
    QObject::connect(&playback, &Playback::timeChanged, [&] { times.push_back(playback.time()); });

    const double edited = playback.time();
    playback.reload(framesVideo(edited), edited);
    // Nothing reaches the player from its workers while the clock moves: the new video is
    // still opening.
    for (int pump = 0; pump < 6; ++pump) clock.advance(CompositionPlayer::kPumpInterval);
    EXPECT_GT(playback.time(), edited) << "the playhead stood while the video opened";
    EXPECT_EQ(playback.rate(), 1);
    play(0.6, 2);

    EXPECT_FALSE(blank);
    EXPECT_TRUE(std::ranges::is_sorted(shown)) << testing::PrintToString(shown);
    EXPECT_TRUE(std::ranges::is_sorted(times)) << testing::PrintToString(times);
    EXPECT_GE(shown.back(), shown.front() + 12) << testing::PrintToString(shown);
    EXPECT_EQ(decoders->timesOpened(), opened) << "the rebuilt video decoded afresh";
    EXPECT_EQ(playback.span(), (TimeRange{0, 2}));
}

// A play that reaches the video's end writes its sound up to there and no further, and then tells the
// output that the run's sound is all written: a device otherwise holds back a last stretch shorter
// than it waits for before it plays (a play started just before the end never plays at all). From a
// frame before the end at normal speed, and from eight frames before it at twice the speed.
TEST_F(CompositionPlayerTest, PlayToTheEndWritesItsSoundUpToThereAndTellsTheOutputItIsAll) {
    load(framesVideo(), 1.0);
    ASSERT_TRUE(showing());
    struct Case {
        double from;
        int presses;
    };
    for (const auto& [from, presses] : {Case{1.96, 1}, Case{1.68, 2}}) {
        SCOPED_TRACE(testing::Message() << presses << " presses from " << from);
        playback.seek(from);
        ASSERT_EQ(playback.time(), from);
        for (int press = 0; press < presses; ++press) playback.shuttle(true);
        ASSERT_TRUE(waitFor([&] { return player->bufferedFrames() > 0; })) << "no first picture";
        // No picture is waited for after that: the last is drawn well before the end.
        play(0.5, 0);
        EXPECT_EQ(playback.rate(), 0) << "play did not end";
        const double toEnd = (2 - from) / presses * SoundOutput::kRate;
        ASSERT_TRUE(output->writtenWhenFinished.has_value()) << "the output was never told the sound is all written";
        EXPECT_NEAR(static_cast<double>(*output->writtenWhenFinished), toEnd, 2);
        EXPECT_EQ(output->written, *output->writtenWhenFinished) << "sound written after the end";
    }
}

}  // namespace
}  // namespace tarvi
