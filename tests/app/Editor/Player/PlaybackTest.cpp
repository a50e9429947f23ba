/*
 * Drives the preview's transport with a fake clock and a fake media player, and checks what
 * Playback reports against what reached that player. A load gives the fake an item, the test
 * declares it ready, and the clock then moves in steps that let position reports arrive. Most
 * expectations therefore come in pairs: the playhead, span or rate a view would read, and the
 * seeks, loads, rates or mixes the fake recorded. The order of calls matters: a freshly loaded
 * item gets its seek only after becomeReady, and a load made during play can resume it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Editor/Player/Playback.h"
#include "app/Support/FakeClock.h"
#include "app/Support/FakeMediaPlayer.h"
#include "app/Support/MemoryVolumeStore.h"

namespace tarvi {
namespace {

// A NaN or infinity stands in these tests for a time or range that cannot be used, and NaN also
// marks a wait in which play never stopped.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// Play is watched once per interval, so a stop may come up to one interval past its threshold; the
// tolerances below allow for that.
constexpr double report = PlaybackCore::kReportInterval;

// A video of `seconds` with a picture and a sound track, or more sound tracks when asked.
VideoComposition video(double seconds, int soundTracks = 1, FrameDuration frame = {1, 30}) {
    // Every track gets the same length, so two of these videos differ for a remix only in
    // `seconds` or `soundTracks`. Each call makes a plan box of its own, so changing one video's
    // plan leaves the others' alone.
    VideoComposition composition;
    const int picture = composition.asset.addTrack(TrackKind::picture);
    composition.asset.insert(picture, "a.mp4", 0, ticksOf(seconds), 0);
    for (int i = 0; i < soundTracks; ++i) {
        const int sound = composition.asset.addTrack(TrackKind::sound);
        composition.asset.insert(sound, "a.mp4", 0, ticksOf(seconds), 0);
    }
    // The playhead of a paused video is aligned to this frame length, which is why expected times
    // below are written as a frame number over the rate.
    composition.video.frameDuration = frame;
    composition.box = std::make_shared<PlanBox>(Plan{});
    return composition;
}

Source footage(const std::string& path = "/footage/a.mp4") {
    Source source;
    source.path = path;
    return source;
}

class PlaybackTest : public testing::Test {
protected:
    // The counters start only here, after Playback is built, and go on counting through a test's
    // own setup; a test that wants exact counts clears `heard` first.
    PlaybackTest() {
        QObject::connect(&playback, &Playback::timeChanged, [this] { ++heard.time; });
        QObject::connect(&playback, &Playback::spanChanged, [this] { ++heard.span; });
        QObject::connect(&playback, &Playback::rateChanged, [this] { ++heard.rate; });
        QObject::connect(&playback, &Playback::frameRateChanged, [this] { ++heard.frameRate; });
        QObject::connect(&playback, &Playback::sourceChanged, [this] { ++heard.source; });
    }

    // Leaves the item ready and the playhead sought to `at`. If play was on when it is called, the
    // new video plays on, so tests that loop over cases pause between them.
    void loadVideo(double seconds, double at = 0) {
        playback.load(video(seconds), at);
        media->becomeReady();
    }

    // Advances report by report until the player stops; answers the time then, or NaN.
    double timeWhenStopped(double within) {
        // The rate is looked at after each single report, so the time answered is the one at which
        // play stopped.
        for (double waited = 0; waited < within; waited += report) {
            clock.advance(report);
            if (playback.rate() == 0) return playback.time();
        }
        // Each comparison with NaN is false, so a play that never stops fails the caller's bounds
        // without a check of its own.
        return nan;
    }

    struct Heard {
        int time = 0, span = 0, rate = 0, frameRate = 0, source = 0;
    };

    // Declaration order is construction order: the player needs the clock, the volume needs its
    // stored values, and Playback needs all of them. Destruction runs the other way, so Playback
    // goes first.
    FakeClock clock;
    std::shared_ptr<FakeMediaPlayer> media = std::make_shared<FakeMediaPlayer>(clock);
    MemoryVolumeStore::Values stored;
    PreviewVolume volume{std::make_unique<MemoryVolumeStore>(stored)};
    Playback playback{media, clock, volume};
    Heard heard;
};

TEST_F(PlaybackTest, SeeksLandInsideTheSpanAndExactly) {
    struct Case {
        TimeRange span;
        double to;
        double expected;
    };
    // The latest time allowed is 0.01 s before the span's end: 25 in a span of 0 to 10 gives 9.99.
    // In 5 to 5.004 that limit would be 4.994, before the start, so the start wins and each target
    // lands on 5. NaN goes to the start as well.
    const Case cases[] = {
        {{0, 10}, 25, 9.99},  {{0, 10}, -3, 0},     {{0, 10}, nan, 0},      {{0, 10}, 4.5, 4.5},
        {{0, 10}, inf, 9.99}, {{0, 10}, -inf, 0},   {{5, 5.004}, 5.002, 5}, {{5, 5.004}, 9, 5},
        {{5, 5.004}, 0, 5},   {{5, 5.004}, nan, 5}, {{2, 8}, 1, 2},         {{2, 8}, 8, 7.99},
        // Between two ticks of 1/600 s, where a shot put at the playhead begins.
        {{0, 10}, 4.0007, 4.0007},
    };
    const Source source = footage();
    for (const auto& c : cases) {
        // A source is loaded here, not a video, so the times are not aligned to frames and 4.5 or
        // 4.0007 must come back unchanged.
        playback.load(source, c.span, c.span.lower);
        media->becomeReady();
        playback.seek(c.to);
        EXPECT_DOUBLE_EQ(playback.time(), c.expected) << c.span.lower << "…" << c.span.upper << " to " << c.to;
        EXPECT_DOUBLE_EQ(media->seeks.back().time, c.expected);
        // Zero tolerance asks the player for the exact moment; only a skim settles for a frame
        // nearby.
        EXPECT_EQ(media->seeks.back().tolerance, 0);
    }
}

TEST_F(PlaybackTest, PlayingAStretchPausesAtTheFirstReportNearItsEndAndForgetsTheStop) {
    loadVideo(10);
    // The stop lies 0.02 s before the stretch's end, at 3.98, and the first report at or past it
    // pauses play.
    playback.play(2, 4);
    EXPECT_EQ(playback.rate(), 1);

    const double stopped = timeWhenStopped(5);
    EXPECT_GE(stopped, 3.98);
    EXPECT_LT(stopped, 3.98 + report + 1e-9);
    EXPECT_EQ(media->rate(), 0);

    // Play resumes beyond 4 and runs to the video's own end, stopping from 9.98 on. Had the
    // stretch's stop been kept, this play would have ended at once.
    playback.playPause();
    const double end = timeWhenStopped(10);
    EXPECT_GE(end, 9.98);
}

TEST_F(PlaybackTest, PlayPauseNearTheEndStartsAgainFromTheStart) {
    struct Case {
        double at;
        double startsFrom;
    };
    // The playhead stands on frame starts: 9.97 on the last frame's, 9.94 on the one before.
    for (const Case c : {Case{9.97, 0}, Case{9.94, 298.0 / 30}, Case{5, 5}}) {
        // At 30 frames a second 9.97 is frame 299.1, so the playhead stands on 299/30, about
        // 9.967, which counts as the end and starts over from 0. 9.94 is frame 298.2, stands on
        // 298/30 and plays from there.
        loadVideo(10, c.at);
        playback.playPause();
        EXPECT_DOUBLE_EQ(playback.time(), c.startsFrom) << c.at;
        EXPECT_EQ(playback.rate(), 1);
        // Pausing before the next case matters, since a load made while playing would play on, and
        // the next playPause would then pause.
        playback.playPause();
        EXPECT_EQ(playback.rate(), 0);
    }
}

TEST_F(PlaybackTest, ShuttleDoublesInOneDirectionAndTurnsAtOne) {
    struct Case {
        std::string keys;
        std::vector<float> rates;
    };
    // Speed doubles up to 8 and stays there. A key for the other direction goes straight to speed
    // one that way, whatever the speed was, and a pause makes the next key begin at one again.
    const Case cases[] = {
        {"LLLLL", {1, 2, 4, 8, 8}},
        {"LLLLLJ", {1, 2, 4, 8, 8, -1}},
        {"JJJJJ", {-1, -2, -4, -8, -8}},
        {"JJL", {-1, -2, 1}},
        {"LKL", {1, 0, 1}},
    };
    for (const auto& c : cases) {
        loadVideo(10, 5);
        // The case before left the player running, so this load resumed play at normal speed;
        // without the pause the first L would give 2, not 1.
        playback.pause();
        std::vector<float> rates;
        for (char key : c.keys) {
            if (key == 'K')
                playback.pause();
            else
                playback.shuttle(key == 'L');
            rates.push_back(playback.rate());
            EXPECT_EQ(media->rate(), playback.rate());
        }
        EXPECT_EQ(rates, c.rates) << c.keys;
    }
}

TEST_F(PlaybackTest, BackwardPlayStopsAtTheFirstReportNearTheStart) {
    playback.load(footage(), TimeRange{2, 8}, 3);
    media->becomeReady();
    playback.shuttle(false);

    // Mirrors the forward stop: the threshold is 0.02 s after the span's start, 2.02 here, and the
    // report that notices it may come up to one interval later, thus lower.
    const double stopped = timeWhenStopped(3);
    EXPECT_LE(stopped, 2.02);
    EXPECT_GT(stopped, 2.02 - report - 1e-9);
    EXPECT_EQ(media->rate(), 0);
}

TEST_F(PlaybackTest, SkimmingShowsAFrameWithoutMovingThePlayhead) {
    loadVideo(10, 3);
    playback.skim(7);
    EXPECT_EQ(playback.time(), 3);
    // A skim accepts any frame within 0.1 s, unlike a seek of the playhead, which is exact.
    EXPECT_EQ(media->seeks.back(), (FakeMediaPlayer::Seek{7, 0.1}));
    // Reports arriving during the skim must not carry the player's position, now at 7, over to the
    // playhead.
    clock.advance(1);
    EXPECT_EQ(playback.time(), 3);

    playback.endSkim();
    EXPECT_EQ(playback.time(), 3);
    EXPECT_EQ(media->seeks.back(), (FakeMediaPlayer::Seek{3, 0}));
    const auto seeks = media->seeks.size();
    // With no skim under way there is nothing to return from, so a second call must not seek
    // again.
    playback.endSkim();
    EXPECT_EQ(media->seeks.size(), seeks);
}

TEST_F(PlaybackTest, SpaceDuringASkimPlaysFromTheSkimmedFrame) {
    loadVideo(10, 3);
    playback.skim(6);
    playback.skim(7);
    // The playhead takes the place of the last skim, 7, and not the 3 it stood on or the 6 skimmed
    // earlier.
    playback.playPause();
    EXPECT_EQ(playback.time(), 7);
    EXPECT_EQ(playback.rate(), 1);
    clock.advance(0.5);
    EXPECT_NEAR(playback.time(), 7.5, report + 1e-9);
}

TEST_F(PlaybackTest, SkimmingWhilePlayingPausesAndLeavingReadsThePause) {
    loadVideo(10, 3);
    playback.playPause();
    clock.advance(1);
    const double playhead = playback.time();
    playback.skim(8);
    // For the length of the skim the two rates differ: the player is paused at once, while
    // Playback still answers 1. The pause is read only from the first report after the skim ends.
    EXPECT_EQ(media->rate(), 0);
    EXPECT_EQ(playback.rate(), 1);
    clock.advance(1);
    EXPECT_EQ(playback.time(), playhead);

    playback.endSkim();
    clock.advance(report);
    EXPECT_EQ(playback.rate(), 0);
    EXPECT_EQ(playback.time(), playhead);
}

TEST_F(PlaybackTest, ScrubbingPausesAndPlaysOnOnlyWhenItPlayedBefore) {
    loadVideo(10, 1);
    playback.playPause();
    playback.beginScrub();
    EXPECT_EQ(media->rate(), 0);
    // Seeks within a scrub move the playhead but leave the player paused; play resumes only at
    // endScrub, and only because it was on at beginScrub.
    playback.seek(4);
    playback.seek(5);
    EXPECT_EQ(playback.time(), 5);
    playback.endScrub();
    EXPECT_EQ(playback.rate(), 1);

    playback.pause();
    playback.beginScrub();
    playback.endScrub();
    EXPECT_EQ(playback.rate(), 0);
}

TEST_F(PlaybackTest, StepPausesAndMovesByTheAmount) {
    loadVideo(10, 4);
    playback.playPause();
    // No time has passed since play began, so the step counts from exactly 4. The step of 100
    // below is held to the start of the last frame, 299/30.
    playback.step(-1.0 / 30);
    EXPECT_EQ(playback.rate(), 0);
    EXPECT_EQ(media->rate(), 0);
    EXPECT_NEAR(playback.time(), 4 - 1.0 / 30, 1e-9);
    playback.step(100);
    EXPECT_DOUBLE_EQ(playback.time(), 299.0 / 30);
}

// Between two reports the player moves on; the paused picture shows the frame play stopped on, and
// a shot put at the playhead must be in force from that frame's start, going back as well. Each
// way of stopping starts from a fresh player, so that the reports fall at the same moments.
class PlaybackStopTest : public PlaybackTest, public testing::WithParamInterface<std::string> {};

TEST_P(PlaybackStopTest, TakesThePlayheadToTheFrameWherePlayStopped) {
    const std::map<std::string, std::function<void()>> stops{
        {"stop", [this] { playback.pause(); }},
        {"play/pause", [this] { playback.playPause(); }},
        {"step", [this] { playback.step(0); }},
    };
    loadVideo(10, 4);
    playback.shuttle(false);
    // One report falls within these 1.5 intervals, so the playhead reads 4 − 1 interval while the
    // player has already gone half an interval further back. Stopping must use the player's
    // position, not the last report.
    clock.advance(1.5 * report);
    ASSERT_NEAR(playback.time(), 4 - report, 1e-9);
    stops.at(GetParam())();
    EXPECT_EQ(playback.rate(), 0);
    // Stopped at 4 − 1.5 frames, inside frame 118.
    EXPECT_DOUBLE_EQ(playback.time(), 118.0 / 30);
    // The player must be taken to the frame's start too, or the picture and the playhead would
    // stand at different moments.
    EXPECT_EQ(playback.time(), media->currentTime());
}

INSTANTIATE_TEST_SUITE_P(EachWay, PlaybackStopTest, testing::Values("stop", "play/pause", "step"));

// Wherever a person leaves the video player paused, its playhead stands on the start of a frame of
// the video's rate, the frame the paused picture shows, so that what a framing key puts at the
// playhead begins on that frame as an export draws it.
TEST_F(PlaybackTest, APausedVideoPlayheadStandsOnAFrameStart) {
    struct Case {
        const char* how;
        FrameDuration frame;
        std::function<void()> leave;
        double expected;
    };
    // Times go down to the start of the frame that holds them, not to the nearest: 2 + 0.6/30 is
    // frame 60.6 and gives 60, and 2.02 s at 30000/1001 is frame 60.54 and gives 60. A time only
    // 1e-9 short of frame 61 still counts as 61, so rounding errors do not lose a frame.
    const std::vector<Case> cases = {
        {"a click on the ruler", {1, 30}, [this] { playback.seek(2 + 0.6 / 30); }, 60.0 / 30},
        {"a click just short of a frame", {1, 30}, [this] { playback.seek(61.0 / 30 - 1e-9); }, 61.0 / 30},
        {"at 29.97 a second", {1001, 30000}, [this] { playback.seek(2.02); }, 60 * 1001.0 / 30000},
        {"a step of a frame", {1, 30}, [this] { playback.step(1.0 / 30); }, 4 + 1.0 / 30},
        {"past the end", {1, 30}, [this] { playback.seek(25); }, 299.0 / 30},
        {"space during a skim, then again", {1, 30},
         [this] {
             playback.skim(7.01);
             playback.playPause();
             playback.playPause();
         },
         7},
        {"K during play", {1, 30},
         [this] {
             // Play from 4 for 0.05 s reaches frame 121.5, so the pause goes back to 121/30.
             playback.playPause();
             clock.advance(0.05);
             playback.pause();
         },
         121.0 / 30},
        {"space during play", {1, 30},
         [this] {
             playback.playPause();
             clock.advance(0.05);
             playback.playPause();
         },
         121.0 / 30},
    };
    for (const Case& c : cases) {
        playback.load(video(10, 1, c.frame), 4);
        media->becomeReady();
        c.leave();
        // Lets one more report arrive, so that a late one moving the playhead off its frame would
        // be noticed.
        clock.advance(report);
        EXPECT_EQ(playback.rate(), 0) << c.how;
        EXPECT_NEAR(playback.time(), c.expected, 1e-12) << c.how;
        EXPECT_NEAR(media->currentTime(), c.expected, 1e-12) << c.how;
    }
}

TEST_F(PlaybackTest, ALoadShowsTheTargetAtOnceAndSeeksItWhenReady) {
    playback.load(video(10), 12);
    EXPECT_EQ(playback.span(), (TimeRange{0, 10}));
    // Until the item is ready the target is only held to the span, 12 becoming 10; the move to the
    // last frame's start comes with the seek.
    EXPECT_EQ(playback.time(), 10);
    EXPECT_TRUE(media->seeks.empty());
    clock.advance(1);
    EXPECT_EQ(playback.time(), 10);

    media->becomeReady();
    // The last frame's start.
    EXPECT_DOUBLE_EQ(playback.time(), 299.0 / 30);
    EXPECT_EQ(media->seeks.size(), 1U);
}

TEST_F(PlaybackTest, ALoadWhilePlayingPlaysOnOnceReady) {
    loadVideo(10);
    playback.playPause();
    playback.load(video(20), 4);
    // The new item waits at rate 0 until it is ready, then is sought to 4 and played.
    EXPECT_EQ(media->rate(), 0);
    media->becomeReady();
    EXPECT_EQ(media->rate(), 1);
    EXPECT_EQ(media->seeks.back().time, 4);
}

TEST_F(PlaybackTest, TwoQuickLoadsWhilePlayingSeekTheSecondWithoutResuming) {
    loadVideo(10);
    playback.playPause();
    playback.load(video(20), 4);
    playback.load(video(30), 6);
    // Only the latest target is sought: the 4 of the load it replaced must never reach the player.
    media->becomeReady();
    EXPECT_EQ(media->seeks.back().time, 6);
    EXPECT_EQ(media->rate(), 0);
    EXPECT_EQ(media->loads.size(), 3U);
}

// The video loaded, rebuilt after an edit: while it plays, the player is handed the rebuilt one
// and plays on, the playhead going on from where play has got to, with no pause and no seek, held
// to the rebuilt one's span; paused, it loads as any video does.
TEST(PlaybackReload, PlaysOnWhilePlayingAndLoadsOtherwise) {
    struct Case {
        const char* what;
        bool playing;
        double expected;  // the playhead 0.3 s after the rebuilt video came
        std::size_t seeks;  // the player's seeks since it came
    };
    const std::vector<Case> cases = {
        {"playing", true, 2.6, 0},
        {"paused", false, 2.3, 1},
    };
    for (const Case& c : cases) {
        // Each case builds its own player, so counts of loads and seeks do not carry over.
        FakeClock clock;
        auto media = std::make_shared<FakeMediaPlayer>(clock);
        MemoryVolumeStore::Values stored;
        PreviewVolume volume{std::make_unique<MemoryVolumeStore>(stored)};
        Playback playback{media, clock, volume};
        playback.load(video(10), 2);
        media->becomeReady();
        if (c.playing) {
            playback.playPause();
            clock.advance(0.3);
        } else {
            playback.seek(2.3);
        }
        // Taken after the setup's own seeks, so that only those the reload causes are counted.
        const std::size_t seeks = media->seeks.size();
        playback.reload(video(12), 2.3);
        EXPECT_EQ(playback.span(), (TimeRange{0, 12})) << c.what;
        // The playing case gets no such call: the handover has to go on without waiting for
        // readiness. Played 0.3 s from 2 before it and 0.3 s after, the playhead ends near 2.6.
        if (!c.playing) media->becomeReady();
        clock.advance(0.3);
        EXPECT_NEAR(playback.time(), c.expected, report + 1e-9) << c.what;
        EXPECT_EQ(media->seeks.size() - seeks, c.seeks) << c.what;
        EXPECT_EQ(media->rate(), c.playing ? 1 : 0) << c.what;
        EXPECT_EQ(media->loads.size(), 2U) << c.what;
    }
}

TEST_F(PlaybackTest, AnItemThatFailsOrTakesTooLongIsNeverSought) {
    for (bool fails : {true, false}) {
        playback.pause();
        playback.load(video(10), 4);
        const auto seeks = media->seeks.size();
        if (fails) {
            media->fail();
        } else {
            // The wait is over by the time the item reports itself ready, so that report must
            // cause no seek. The playhead keeps showing the target, 4, either way.
            clock.advance(PlaybackCore::kReadyWait + 0.01);
            media->becomeReady();
        }
        EXPECT_EQ(media->seeks.size(), seeks) << fails;
        EXPECT_EQ(playback.time(), 4);
        EXPECT_EQ(media->rate(), 0);
    }
}

TEST_F(PlaybackTest, TheSameSourceWithAnotherRangeReopensNothing) {
    const Source source = footage();
    playback.load(source, TimeRange{1, 5}, 2);
    media->becomeReady();
    EXPECT_EQ(playback.source(), source.id);
    // The open item is already ready, so the new range takes effect with an immediate seek and no
    // further becomeReady.
    playback.load(source, TimeRange{10, 20}, 12);
    EXPECT_EQ(media->loads.size(), 1U);
    EXPECT_EQ(playback.span(), (TimeRange{10, 20}));
    EXPECT_EQ(playback.time(), 12);
    EXPECT_EQ(media->seeks.back().time, 12);

    playback.load(footage("/footage/b.mp4"), TimeRange{0, 3}, 1);
    EXPECT_EQ(media->loads.size(), 2U);
}

TEST_F(PlaybackTest, AnUnusableClipRangeUnloadsSoThatTheSourceLoadsAfresh) {
    const Source source = footage();
    // A bound that is not a number, one that is infinite, and a range whose end lies before its
    // start.
    for (const TimeRange bad : {TimeRange{nan, 5}, TimeRange{1, inf}, TimeRange{6, 5}}) {
        playback.load(source, TimeRange{1, 5}, 2);
        media->becomeReady();
        // Counted inside the loop because from the second case on the source is still open from
        // the case before, and the load above adds none.
        const auto loads = media->loads.size();
        playback.load(source, bad, 2);
        EXPECT_FALSE(playback.source().has_value());
        EXPECT_EQ(playback.span(), TimeRange{});
        EXPECT_EQ(playback.time(), 0);
        EXPECT_EQ(media->item(), 0U);
        // The same source and range as before must open anew, since the unload forgot which source
        // was open.
        playback.load(source, TimeRange{1, 5}, 2);
        EXPECT_EQ(media->loads.size(), loads + 1);
    }
}

TEST_F(PlaybackTest, WithoutAnItemTheTransportPlaysNothing) {
    loadVideo(10, 4);
    playback.playPause();
    ASSERT_EQ(playback.rate(), 1);
    // Unloading during play has to reset the rate as well, or the views would show play with
    // nothing to play.
    playback.unload();
    EXPECT_EQ(playback.rate(), 0) << "play ends with the item";
    EXPECT_EQ(media->rate(), 0);
    playback.playPause();
    EXPECT_EQ(playback.rate(), 0);
    EXPECT_EQ(media->rate(), 0);
    for (const bool forward : {true, false}) {
        playback.shuttle(forward);
        EXPECT_EQ(playback.rate(), 0) << forward;
        EXPECT_EQ(media->rate(), 0) << forward;
    }
}

TEST_F(PlaybackTest, UnloadEmptiesThePlayerButKeepsTheFrameRate) {
    playback.load(video(10, 1, {1001, 30000}), 3);
    playback.unload();
    EXPECT_EQ(media->item(), 0U);
    EXPECT_EQ(playback.time(), 0);
    EXPECT_EQ(playback.span(), TimeRange{});
    EXPECT_NEAR(playback.frameRate(), 29.97, 0.001);
}

TEST_F(PlaybackTest, TheFrameRateComesFromAVideoAndASourceKeepsIt) {
    struct Case {
        FrameDuration frame;
        double rate;
    };
    // The rate is the second number over the first, 30000/1001 for about 29.97. A first number of
    // zero is taken as one, so {0, 24} gives 24 and no division by zero.
    for (const Case c :
         {Case{{1, 30}, 30}, Case{{1001, 30000}, 30000.0 / 1001}, Case{{1, 25}, 25}, Case{{0, 24}, 24}}) {
        playback.load(video(10, 1, c.frame), 0);
        EXPECT_DOUBLE_EQ(playback.frameRate(), c.rate);
        playback.load(footage(), TimeRange{0, 3}, 0);
        EXPECT_DOUBLE_EQ(playback.frameRate(), c.rate);
    }
}

TEST_F(PlaybackTest, RemixTakesOnlyAVideoOfTheSameTracksAndLength) {
    loadVideo(10, 4);
    playback.playPause();
    clock.advance(1);
    const double time = playback.time();

    // One more sound track, then one more second: either makes the remix answer false and leaves
    // the player's mix untouched, so the caller has to load instead.
    EXPECT_FALSE(playback.remix(video(10, 2)));
    EXPECT_FALSE(playback.remix(video(11)));
    EXPECT_TRUE(media->mixes.empty());

    auto fitting = video(10);
    fitting.audioMix = AudioMix{};
    Plan plan;
    // The font text is only a marker here, showing which plan is in force.
    plan.fonts = "Remixed";
    fitting.box->setPlan(plan);
    EXPECT_TRUE(playback.remix(fitting));
    ASSERT_EQ(media->mixes.size(), 1U);
    EXPECT_TRUE(media->mixes.back().has_value());
    EXPECT_EQ(playback.box()->plan()->fonts, "Remixed");
    EXPECT_EQ(playback.time(), time);
    EXPECT_EQ(playback.rate(), 1);
    EXPECT_EQ(media->loads.size(), 1U);
    EXPECT_EQ(media->redraws, 0) << "the next frames played use the new plan";

    // Paused, the plan may show the moment otherwise (a video's first look comes as a remix).
    playback.pause();
    // Nothing plays that would bring the next frame, so the paused picture has to be redrawn for
    // the plan to show.
    EXPECT_TRUE(playback.remix(fitting));
    EXPECT_EQ(media->redraws, 1);
}

TEST_F(PlaybackTest, RemixRefusesASourceOrNoItem) {
    EXPECT_FALSE(playback.remix(video(10)));
    playback.load(footage(), TimeRange{0, 10}, 0);
    media->becomeReady();
    EXPECT_FALSE(playback.remix(video(10)));
}

TEST_F(PlaybackTest, RefreshSwapsThePlanAndRedrawsOnlyAPausedVideo) {
    loadVideo(10, 2);
    Plan plan;
    plan.fonts = "Paused";
    playback.refresh(plan);
    EXPECT_EQ(playback.box()->plan()->fonts, "Paused");
    EXPECT_EQ(media->redraws, 1);

    playback.playPause();
    plan.fonts = "Playing";
    playback.refresh(plan);
    EXPECT_EQ(playback.box()->plan()->fonts, "Playing");
    // Still the one redraw from the pause above: during play the frames to come pick up the new
    // plan.
    EXPECT_EQ(media->redraws, 1);
    EXPECT_EQ(media->loads.size(), 1U);
}

TEST_F(PlaybackTest, FieldsSignalOnlyWhenTheirValueChanges) {
    loadVideo(10);
    // Drops what loading the video signalled, so the counts below begin from zero.
    heard = {};
    playback.seek(3);
    playback.seek(3);
    playback.pause();
    playback.load(video(10), 3);
    media->becomeReady();
    // Only the first seek moved the playhead, from 0 to 3. The repeated seek, the pause at rest
    // and the reload at 3 with the same length change no value.
    EXPECT_EQ(heard.time, 1);
    EXPECT_EQ(heard.span, 0);
    EXPECT_EQ(heard.rate, 0);
    EXPECT_EQ(heard.frameRate, 0);

    const Source source = footage();
    playback.load(source, TimeRange{0, 10}, 3);
    playback.load(source, TimeRange{0, 10}, 3);
    EXPECT_EQ(heard.source, 1);
    EXPECT_EQ(heard.span, 0);
    playback.shuttle(true);
    playback.shuttle(true);
    // From rest to 1 and from 1 to 2, one signal each.
    EXPECT_EQ(heard.rate, 2);
}

TEST_F(PlaybackTest, FramesReachTheViewsWithoutACopy) {
    auto frame = std::make_shared<graphics::PixelBuffer>(4, 2);
    frame->at(1, 1) = graphics::Pixel::pack(255, 200, 0, 0);
    int shown = 0;
    QObject::connect(&playback, &Playback::frameChanged, [&] { ++shown; });
    media->show(frame);

    EXPECT_EQ(shown, 1);
    // Held by reference on purpose: a QImage copy shares the pixels and would keep the buffer
    // alive, so the last check below would fail.
    const QImage& image = playback.frame();
    EXPECT_EQ(image.size(), QSize(4, 2));
    // The same address shows that the image wraps the player's buffer rather than copying it.
    EXPECT_EQ(image.constBits(), reinterpret_cast<const uchar*>(frame->data()));
    EXPECT_EQ(image.pixel(1, 1), qRgb(200, 0, 0));
    std::weak_ptr<graphics::PixelBuffer> watched = frame;
    frame.reset();
    // With the test's own pointer gone, the image shown is what keeps the buffer alive; showing
    // nothing then releases it.
    EXPECT_FALSE(watched.expired());
    media->show(nullptr);
    EXPECT_TRUE(playback.frame().isNull());
    EXPECT_TRUE(watched.expired());
}

TEST_F(PlaybackTest, ThePreviewScaleNeverExceedsTheVideosSize) {
    for (double scale : {0.5, 2.0, 0.0, -1.0, nan}) playback.setPreviewScale(scale);
    // 2.0 reaches the player as 1.0, the full size, while zero, a negative scale and NaN add no
    // entry.
    EXPECT_EQ(media->scales, (std::vector<double>{0.5, 1.0}));
}

TEST_F(PlaybackTest, ThePlayerFollowsThePreviewVolume) {
    volume.setLevel(0.25);
    EXPECT_EQ(media->volumes.back(), 0.25F);
}

}  // namespace
}  // namespace tarvi
