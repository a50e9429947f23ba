// The preview player in real time on a vertical split video with captions and an overlay, drawn
// at a viewer's size with the silent sound output. Each benchmark runs once and reports what a
// user waits for as counters. Run pinned to two cores: taskset -c 0,1.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <random>
#include <sys/resource.h>

#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/Player/Playback.h"
#include "app/Editor/QtClock.h"
#include "bench/support/BenchApplication.h"
#include "bench/support/EventLoop.h"
#include "bench/support/Percentile.h"
#include "bench/support/SplitVideo.h"
#include "bench/support/UnkeptVolume.h"
#include "core/Render/VideoComposition.h"
#include "platform/sound/SilentSoundOutput.h"
#include "support/TemporaryFolder.h"

namespace tarvi::bench {
namespace {

constexpr double kLength = 60;
// A viewer of 540 × 960 over the 1080 × 1920 video.
constexpr double kPreviewScale = 0.5;

struct Fixture {
    TemporaryFolder folder;
    VideoComposition everySecond = splitVideo(footage(folder.path(), 30, kLength), kLength).composition;
    VideoComposition sparseKeys = splitVideo(footage(folder.path(), 250, 20), 20).composition;
};

Fixture& fixture() {
    static Fixture made;
    return made;
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One player on the real clock with the silent output, loaded and showing its first picture.
struct Session {
    explicit Session(const VideoComposition& video, double at = 0) {
        playback.setPreviewScale(kPreviewScale);
        QObject::connect(&playback, &Playback::frameChanged, [this] {
            ++frames;
            lastFrame.restart();
            if (onFrame) onFrame();
        });
        lastFrame.start();
        playback.load(video, at);
        runUntil([this] { return player->readiness() != Readiness::loading && frames > 0; }, 20000);
    }
    // Milliseconds from `act` to the next picture.
    double timeToPicture(const std::function<void()>& act) {
        const int seen = frames;
        QElapsedTimer timer;
        timer.start();
        act();
        runUntil([&] { return frames > seen; }, 5000);
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }

    // First, so that the clock's timers have an event loop.
    QCoreApplication& app = needPlayingApplication();
    QtClock clock;
    std::shared_ptr<CompositionPlayer> player =
        std::make_shared<CompositionPlayer>(clock, std::make_unique<SilentSoundOutput>(clock));
    PreviewVolume volume{std::make_unique<UnkeptVolume>()};
    Playback playback{player, clock, volume};
    int frames = 0;
    QElapsedTimer lastFrame;
    std::function<void()> onFrame;
};

void BM_PlayAtNormalSpeed(benchmark::State& state) {
    auto& video = fixture().everySecond;
    for (auto _ : state) {
        Session session(video, 5);
        std::vector<double> offsets;
        int onTime = 0;
        const double frame = 1.0 / 30;
        session.onFrame = [&] {
            const double offset = std::abs(session.player->currentTime() - session.player->shownTime());
            offsets.push_back(offset * 1000);
            if (offset <= frame) ++onTime;
        };
        constexpr double played = 20;
        session.playback.playPause();
        runFor(static_cast<int>(played * 1000));
        session.playback.pause();
        state.counters["onTime"] = onTime / (played * 30);
        state.counters["syncP95Ms"] = percentile(offsets, 0.95);
        state.counters["peakMB"] = peakMegabytes();
    }
}
BENCHMARK(BM_PlayAtNormalSpeed)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SeekSkimAndSwapWhilePaused(benchmark::State& state) {
    auto& video = fixture().everySecond;
    for (auto _ : state) {
        Session session(video, 1);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> anywhere(0, kLength - 1);
        std::vector<double> seeks, skims, swaps;
        // Processor time a picture costs, on all threads: what the wall times above become on
        // a machine whose cores are busy with other work too.
        double cpuFrom = processSeconds();
        for (int i = 0; i < 25; ++i) {
            const double to = anywhere(random);
            seeks.push_back(session.timeToPicture([&] { session.playback.seek(to); }));
        }
        state.counters["seekCpuMs"] = (processSeconds() - cpuFrom) * 1000 / 25;
        cpuFrom = processSeconds();
        for (int i = 0; i < 25; ++i) {
            const double to = anywhere(random);
            skims.push_back(session.timeToPicture([&] { session.playback.skim(to); }));
        }
        state.counters["skimCpuMs"] = (processSeconds() - cpuFrom) * 1000 / 25;
        session.playback.endSkim();
        runUntil([&] { return session.lastFrame.elapsed() > 200; }, 5000);
        Plan plan = *session.playback.box()->plan();
        for (int i = 0; i < 25; ++i) {
            plan.style.size = 60 + i;
            swaps.push_back(session.timeToPicture([&] { session.playback.refresh(plan); }));
        }
        state.counters["seekMs"] = percentile(seeks, 0.5);
        state.counters["skimMs"] = percentile(skims, 0.5);
        state.counters["swapMs"] = percentile(swaps, 0.5);
    }
}
BENCHMARK(BM_SeekSkimAndSwapWhilePaused)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void reverse(benchmark::State& state, const VideoComposition& video, double from) {
    for (auto _ : state) {
        Session session(video, from);
        // The frames between the one showing and the first one backward play shows: each is a
        // picture the user never sees, a jump at the start.
        std::optional<double> firstShown;
        session.onFrame = [&] {
            if (!firstShown) firstShown = session.player->shownTime();
        };
        QElapsedTimer sinceStart;
        sinceStart.start();
        session.playback.shuttle(false);
        const int before = session.frames;
        const double cpuFrom = processSeconds();
        runUntil([&] { return firstShown.has_value(); }, 5000);
        state.counters["reverseFirstMs"] = static_cast<double>(sinceStart.nsecsElapsed()) / 1e6;
        runFor(std::max(0, 5000 - static_cast<int>(sinceStart.elapsed())));
        state.counters["reverseFps"] = (session.frames - before) / 5.0;
        // Cores kept busy: below the two it may use, the pictures wait on something else.
        state.counters["reverseCores"] = (processSeconds() - cpuFrom) / 5.0;
        // The frame just before the one showing is the first not dropped.
        state.counters["reverseStartDropped"] =
            firstShown ? std::max(0.0, std::round((from - *firstShown) * 30) - 1) : NAN;
        session.playback.pause();
    }
}

void BM_PlayBackwardKeyEverySecond(benchmark::State& state) { reverse(state, fixture().everySecond, 40); }
BENCHMARK(BM_PlayBackwardKeyEverySecond)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlayBackwardKeyEvery250Frames(benchmark::State& state) { reverse(state, fixture().sparseKeys, 19); }
BENCHMARK(BM_PlayBackwardKeyEvery250Frames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worst place: just before a key picture, so that the frame before is the last of its group.
void BM_PlayBackwardKeyEvery250FramesBeforeAKey(benchmark::State& state) {
    reverse(state, fixture().sparseKeys, 499.0 / 30);
}
BENCHMARK(BM_PlayBackwardKeyEvery250FramesBeforeAKey)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fast play forward at the rate given: the pictures a second shown and the cores it keeps busy.
void BM_PlayFast(benchmark::State& state) {
    auto& video = fixture().everySecond;
    const auto rate = static_cast<float>(state.range(0));
    for (auto _ : state) {
        Session session(video, 5);
        while (session.playback.rate() < rate) session.playback.shuttle(true);
        const int before = session.frames;
        const double cpuFrom = processSeconds();
        runFor(5000);
        state.counters["fastFps"] = (session.frames - before) / 5.0;
        state.counters["fastCores"] = (processSeconds() - cpuFrom) / 5.0;
        session.playback.pause();
    }
}
BENCHMARK(BM_PlayFast)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PauseAndRest(benchmark::State& state) {
    auto& video = fixture().everySecond;
    for (auto _ : state) {
        Session session(video, 10);
        std::vector<double> pauses;
        for (int i = 0; i < 5; ++i) {
            session.playback.playPause();
            runFor(1000);
            QElapsedTimer sincePause;
            sincePause.start();
            double lastPicture = 0;
            session.onFrame = [&] { lastPicture = static_cast<double>(sincePause.nsecsElapsed()) / 1e6; };
            session.playback.playPause();
            runFor(300);
            session.onFrame = nullptr;
            pauses.push_back(lastPicture);
        }
        const double cpuBefore = processSeconds();
        QElapsedTimer wall;
        wall.start();
        runFor(3000);
        state.counters["pausedCpu"] = (processSeconds() - cpuBefore) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
        state.counters["pauseMs"] = *std::max_element(pauses.begin(), pauses.end());
    }
}
BENCHMARK(BM_PauseAndRest)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// At rest on a key picture 250 frames after the one before (or a few frames after it), where a
// still has the run's decoder ready the end of the group before: the cores the paused player
// keeps busy while it does (readyCpu, the first 1.5 s) and afterwards (pausedCpu, the next 3 s),
// then J, to its first picture (backFirstMs).
void BM_RestOnAFarKeyPicture(benchmark::State& state) {
    auto& video = fixture().sparseKeys;
    const double at = static_cast<double>(250 + state.range(0)) / 30;
    for (auto _ : state) {
        Session session(video, at);
        double cpuFrom = processSeconds();
        runFor(1500);
        state.counters["readyCpu"] = (processSeconds() - cpuFrom) / 1.5;
        cpuFrom = processSeconds();
        runFor(3000);
        state.counters["pausedCpu"] = (processSeconds() - cpuFrom) / 3.0;
        state.counters["backFirstMs"] = session.timeToPicture([&] { session.playback.shuttle(false); });
        session.playback.pause();
    }
}
BENCHMARK(BM_RestOnAFarKeyPicture)->Arg(0)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrubWithThePointer(benchmark::State& state) {
    auto& video = fixture().everySecond;
    for (auto _ : state) {
        Session session(video, 20);
        std::vector<double> gaps;
        QElapsedTimer sinceLast;
        sinceLast.start();
        session.onFrame = [&] {
            gaps.push_back(static_cast<double>(sinceLast.nsecsElapsed()) / 1e6);
            sinceLast.restart();
        };
        // The pointer sweeps two seconds of video a second, moving every 16 ms.
        QElapsedTimer moving;
        moving.start();
        while (moving.elapsed() < 4000) {
            session.playback.skim(20 + 2.0 * static_cast<double>(moving.elapsed()) / 1000);
            runFor(16);
        }
        state.counters["scrubGapMs"] = percentile(gaps, 0.95);
        state.counters["peakMB"] = peakMegabytes();
    }
}
BENCHMARK(BM_ScrubWithThePointer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tarvi::bench
