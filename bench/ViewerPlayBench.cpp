// The video viewer as a person watches it: a real VideoViewer (offscreen) over an editor whose
// player is the real one, playing a 1080p split video with captions, and what its picture view
// paints. Counters:
// - paintedFps: different pictures painted a second;
// - onTime: the share of the frames due that were painted on time (the frame due when it was
//   painted, within one frame);
// - frozenMs: the longest time between two different painted pictures;
// - avP95Ms: the 95th percentile of the painted picture's offset from the sound clock;
// - soundStillMs: the longest the sound clock stood still while playing;
// - turnMs: J during forward play, to the first picture painted going back;
// - stopMs: K during play, to the last picture painted;
// - startMs: L from rest, to the first new picture painted;
// - backStartMs: J from rest, to the first picture painted going back (the median beside it);
// - BM_PlayEachWay/<key picture every … frames>/<0 forward, 1 backward>: L or J from rest at
//   normal speed, over 3 s from the first new picture: paintedFps, frozenMs (the longest the
//   painted picture stood still), firstMs (the key to that first picture), each the worst of
//   five places in the video.
// - BM_BackwardAcrossFarKeys/<busy processes beside it>: J from rest at a place just shown, on
//   12 Mb/s footage with key pictures up to 250 frames apart, 10 s back across two of them, the viewer
//   looked at every 0.1 s: changedOf100 (looks that found a new picture), stillMs (the longest
//   the painted picture stood still), firstMs (J to the first picture going back), pausedMs (K to
//   the last picture painted), and over 3 runs firstMedianMs; laterChangedOf100 and laterStillMs
//   leave out the first run, which starts while the viewer is still making its scrub strip's
//   stills and the player's decoders are new.
// - BM_PhoneFootage/<0 4K HEVC at 30 fps, 1 upright 1080 × 1920 HEVC 10-bit at 60 fps>/<0 forward
//   from 5 s, 1 backward from 23 s, 2 J J: backward from 23 s and twice as fast 2 s later, 3
//   backward from two frames after a key picture (frame 502 at 30 fps, 1002 at 60)>: the movie
//   held in the source viewer, key pictures 250 frames apart, L or J from rest (or the second J)
//   over 10 s, the viewer looked at every 0.1 s: changedOf100, stillMs, paintedFps, and aheadMs
//   (the furthest the playhead stood from the picture at a look).
// Run pinned to two cores (taskset -c 0,1), alone and with a busy process on one of them
// (taskset -c 1 sh -c 'while :; do :; done'), under tests/support/private-sound for a sound
// device; soundDevice says whether it had one.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Editor/Player/Playback.h"
#include "app/Window/Viewer/PlayerLayerView.h"
#include "app/Window/Viewer/SourceViewer.h"
#include "app/Window/Viewer/VideoViewer.h"
#include "bench/support/EventLoop.h"
#include "bench/support/Percentile.h"
#include "bench/support/PhoneFootage.h"
#include "bench/support/PlayingEditor.h"
#include "bench/support/SplitVideo.h"
#include "bench/support/Watching.h"
#include "support/TemporaryFolder.h"

namespace tarvi::bench {
namespace {

SplitVideo& phoneVideoOnce(bool upright) {
    static std::map<bool, SplitVideo> made;
    const auto found = made.find(upright);
    if (found != made.end()) return found->second;
    return made.emplace(upright, splitVideo(phoneFootage(upright), kPhoneLength)).first->second;
}


void BM_WatchAtNormalSpeed(benchmark::State& state) {
    for (auto _ : state) {
        Watching watching;
        watching.playback().seek(5);
        runFor(500);
        constexpr double played = 15;
        watching.transport().playPause();
        // The first second is the start of play, timed by startMs elsewhere.
        runFor(1000);
        const double measuredFrom = secondsSince(watching.watch);
        watching.longestStill = 0;
        runFor(static_cast<int>(played * 1000));
        const double until = secondsSince(watching.watch);
        watching.transport().pause();
        int onTime = 0;
        double frozen = 0;
        std::vector<double> offsets;
        std::optional<Watching::Painted> before;
        int pictures = 0;
        for (const auto& paint : watching.painted) {
            if (paint.at < measuredFrom || paint.at > until) continue;
            ++pictures;
            const double offset = std::abs(paint.clock - paint.frame);
            offsets.push_back(offset * 1000);
            if (offset <= kFrame) ++onTime;
            frozen = std::max(frozen, paint.at - (before ? before->at : measuredFrom));
            before = paint;
        }
        frozen = std::max(frozen, until - (before ? before->at : measuredFrom));
        state.counters["paintedFps"] = pictures / played;
        state.counters["onTime"] = onTime / (played * 30);
        state.counters["frozenMs"] = frozen * 1000;
        state.counters["avP95Ms"] = percentile(offsets, 0.95);
        state.counters["soundStillMs"] = watching.longestStill * 1000;
        state.counters["soundDevice"] = std::getenv("TARVI_PRIVATE_SOUND") != nullptr ? 1 : 0;
    }
}
BENCHMARK(BM_WatchAtNormalSpeed)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// J, K and L as a person presses them, each timed to what the viewer paints; J from rest after K.
void BM_TurnStopAndStart(benchmark::State& state) {
    for (auto _ : state) {
        Watching watching;
        std::vector<double> turns, stops, starts, backStarts;
        for (int i = 0; i < 5; ++i) {
            const double at = 5.0 + 6.0 * i;
            watching.playback().seek(at);
            runFor(400);
            // L from rest.
            std::size_t seen = watching.painted.size();
            double pressed = secondsSince(watching.watch);
            watching.transport().shuttle(true);
            runUntil([&] { return watching.painted.size() > seen; }, 5000);
            starts.push_back((secondsSince(watching.watch) - pressed) * 1000);
            runFor(1500);
            // J during forward play.
            seen = watching.painted.size();
            const double lastForward = watching.painted.empty() ? 0 : watching.painted.back().frame;
            pressed = secondsSince(watching.watch);
            watching.transport().shuttle(false);
            const auto turned = [&] {
                return std::any_of(watching.painted.begin() + static_cast<std::ptrdiff_t>(seen), watching.painted.end(),
                                   [&](const Watching::Painted& paint) { return paint.frame < lastForward; });
            };
            runUntil(turned, 5000);
            turns.push_back((secondsSince(watching.watch) - pressed) * 1000);
            runFor(1000);
            // K.
            pressed = secondsSince(watching.watch);
            watching.transport().pause();
            runFor(300);
            if (!watching.painted.empty())
                stops.push_back(std::max(0.0, (watching.painted.back().at - pressed) * 1000));
            // J from rest.
            seen = watching.painted.size();
            const double rest = watching.painted.empty() ? 0 : watching.painted.back().frame;
            pressed = secondsSince(watching.watch);
            watching.transport().shuttle(false);
            const auto back = [&] {
                return std::any_of(watching.painted.begin() + static_cast<std::ptrdiff_t>(seen), watching.painted.end(),
                                   [&](const Watching::Painted& paint) { return paint.frame < rest; });
            };
            runUntil(back, 5000);
            backStarts.push_back((secondsSince(watching.watch) - pressed) * 1000);
            runFor(500);
            watching.transport().pause();
        }
        state.counters["startMs"] = *std::max_element(starts.begin(), starts.end());
        state.counters["turnMs"] = *std::max_element(turns.begin(), turns.end());
        state.counters["turnMedianMs"] = percentile(turns, 0.5);
        state.counters["stopMs"] = *std::max_element(stops.begin(), stops.end());
        state.counters["backStartMs"] = *std::max_element(backStarts.begin(), backStarts.end());
        state.counters["backStartMedianMs"] = percentile(backStarts, 0.5);
    }
}
BENCHMARK(BM_TurnStopAndStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Normal speed either way from rest, as a person watches it: the painted picture must keep
// changing backward as it does forward, on footage whose key pictures are 2 s apart (a stream
// recording) or 250 frames apart (the encoder's default).
void BM_PlayEachWay(benchmark::State& state) {
    const auto keyEvery = static_cast<int>(state.range(0));
    const bool backward = state.range(1) != 0;
    constexpr double kWatched = 3;
    for (auto _ : state) {
        Watching watching(keyEvery);
        double painted = kWatched * 30;
        double frozen = 0;
        double first = 0;
        for (const double at : {9.5, 16.3, 23.0, 29.7, 36.4}) {
            const double place = backward ? at : at - kWatched - 1;
            // The first picture either way is told from the still of the place.
            watching.restAt(place);
            const std::size_t seen = watching.painted.size();
            const double rest = watching.painted.empty() ? 0 : watching.painted.back().frame;
            const double pressed = secondsSince(watching.watch);
            watching.transport().shuttle(!backward);
            const auto moved = [&](const Watching::Painted& paint) {
                return backward ? paint.frame < rest : paint.frame > rest;
            };
            runUntil([&] { return std::any_of(watching.painted.begin() + static_cast<std::ptrdiff_t>(seen),
                                              watching.painted.end(), moved); },
                     5000);
            const auto firstMoved = std::find_if(watching.painted.begin() + static_cast<std::ptrdiff_t>(seen),
                                                 watching.painted.end(), moved);
            if (firstMoved == watching.painted.end()) {
                state.SkipWithError("no picture came");
                return;
            }
            // An index, not an iterator: the pictures painted while watching grow the list.
            const auto firstIndex = static_cast<std::size_t>(firstMoved - watching.painted.begin());
            const double from = firstMoved->at;
            first = std::max(first, (from - pressed) * 1000);
            runUntil([&] { return secondsSince(watching.watch) >= from + kWatched; }, 10000);
            const double until = from + kWatched;
            watching.transport().pause();
            int pictures = 0;
            double before = from;
            for (std::size_t i = firstIndex; i < watching.painted.size() && watching.painted[i].at <= until; ++i) {
                ++pictures;
                frozen = std::max(frozen, watching.painted[i].at - before);
                before = watching.painted[i].at;
            }
            frozen = std::max(frozen, until - before);
            painted = std::min(painted, static_cast<double>(pictures));
            runFor(300);
        }
        state.counters["paintedFps"] = painted / kWatched;
        state.counters["frozenMs"] = frozen * 1000;
        state.counters["firstMs"] = first;
    }
}
BENCHMARK(BM_PlayEachWay)
    ->ArgsProduct({{60, 250}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Processes that keep a core busy, on the cores this one may use, while they live.
class BusyProcesses {
public:
    explicit BusyProcesses(int count) {
        for (int i = 0; i < count; ++i) {
            auto& process = processes_.emplace_back(std::make_unique<QProcess>());
            process->start("sh", {"-c", "while :; do :; done"});
            process->waitForStarted();
        }
    }
    ~BusyProcesses() {
        for (auto& process : processes_) {
            process->kill();
            process->waitForFinished();
        }
    }
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
};

// Backward play from frame 757 over 10 s, across the key pictures before it: x264 adds key
// pictures where it finds a change of scene, and this footage has them at frames 643 and 517.
void BM_BackwardAcrossFarKeys(benchmark::State& state) {
    constexpr double kWatched = 10;
    constexpr double kPlace = 757 * kFrame;
    footageOnce(250, 12);
    for (auto _ : state) {
        const BusyProcesses busy(static_cast<int>(state.range(0)));
        Watching watching(250, 12);
        std::vector<int> changed;
        std::vector<double> still;
        std::vector<double> firsts;
        double paused = 0;
        for (int run = 0; run < 3; ++run) {
            watching.playback().seek(kPlace);
            runUntil([&] {
                return !watching.painted.empty() && std::abs(watching.painted.back().frame - kPlace) <= kFrame / 2;
            }, 20000);
            runFor(400);
            const std::size_t seen = watching.painted.size();
            const double pressed = secondsSince(watching.watch);
            watching.transport().shuttle(false);
            const auto moved = [&](const Watching::Painted& paint) { return paint.frame < kPlace - kFrame / 2; };
            runUntil([&] { return std::any_of(watching.painted.begin() + static_cast<std::ptrdiff_t>(seen),
                                              watching.painted.end(), moved); },
                     10000);
            const auto firstMoved = std::find_if(watching.painted.begin() + static_cast<std::ptrdiff_t>(seen),
                                                 watching.painted.end(), moved);
            if (firstMoved == watching.painted.end()) {
                state.SkipWithError("no picture came");
                return;
            }
            const auto firstIndex = static_cast<std::size_t>(firstMoved - watching.painted.begin());
            const double from = firstMoved->at;
            firsts.push_back((from - pressed) * 1000);
            // What the viewer shows at each look, 0.1 s apart.
            std::vector<double> looks;
            while (looks.size() < 100) {
                runUntil([&] { return secondsSince(watching.watch) >= from + 0.1 * static_cast<double>(looks.size() + 1); },
                         1000);
                looks.push_back(watching.painted.back().frame);
            }
            const double until = from + kWatched;
            const double stopped = secondsSince(watching.watch);
            watching.transport().pause();
            runFor(500);
            paused = std::max(paused, (watching.painted.back().at - stopped) * 1000);
            int newLooks = 0;
            double shown = firstMoved->frame;
            for (const double look : looks) {
                if (look != shown) ++newLooks;
                shown = look;
            }
            changed.push_back(newLooks);
            double longest = 0;
            double before = from;
            for (std::size_t i = firstIndex; i < watching.painted.size() && watching.painted[i].at <= until; ++i) {
                longest = std::max(longest, watching.painted[i].at - before);
                before = watching.painted[i].at;
            }
            still.push_back(std::max(longest, until - before) * 1000);
        }
        state.counters["changedOf100"] = *std::min_element(changed.begin(), changed.end());
        state.counters["stillMs"] = *std::max_element(still.begin(), still.end());
        state.counters["laterChangedOf100"] = *std::min_element(changed.begin() + 1, changed.end());
        state.counters["laterStillMs"] = *std::max_element(still.begin() + 1, still.end());
        state.counters["firstMs"] = *std::max_element(firsts.begin(), firsts.end());
        state.counters["firstMedianMs"] = percentile(firsts, 0.5);
        state.counters["pausedMs"] = paused;
    }
}
BENCHMARK(BM_BackwardAcrossFarKeys)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Phone footage held in the source viewer, as a person first tries it: L from 5 s or J from 23 s,
// each watched 10 s from the key.
void BM_PhoneFootage(benchmark::State& state) {
    const bool upright = state.range(0) != 0;
    enum How { forward, backward, twiceAsFastBackward, backwardAfterAKey };
    const auto how = static_cast<How>(state.range(1));
    const double fps = upright ? 60 : 30;
    const double place = how == forward ? 5 : how == backwardAfterAKey ? (upright ? 1002 : 502) / fps : 23;
    constexpr int kLooks = 100;
    constexpr double kLookEvery = 0.1;
    SplitVideo& video = phoneVideoOnce(upright);
    for (auto _ : state) {
        Watching watching(video, true);
        watching.playback().seek(place);
        runUntil([&] {
            return !watching.painted.empty() && std::abs(watching.painted.back().frame - place) <= kFrame / 4;
        }, 30000);
        runFor(400);
        watching.transport().shuttle(how == forward);
        if (how == twiceAsFastBackward) runFor(2000);
        const std::size_t seen = watching.painted.size();
        const double pressed = secondsSince(watching.watch);
        const double from = how == twiceAsFastBackward ? watching.painted.back().frame : place;
        if (how == twiceAsFastBackward) watching.transport().shuttle(false);
        std::vector<double> looks;
        double ahead = 0;
        while (looks.size() < kLooks) {
            const double lookAt = pressed + kLookEvery * static_cast<double>(looks.size() + 1);
            runUntil([&] { return secondsSince(watching.watch) >= lookAt; }, 1000);
            looks.push_back(watching.painted.back().frame);
            ahead = std::max(ahead, std::abs(watching.player().currentTime() - looks.back()));
        }
        const double until = pressed + kLookEvery * kLooks;
        watching.transport().pause();
        int changed = 0;
        double shown = from;
        for (const double look : looks) {
            if (look != shown) ++changed;
            shown = look;
        }
        int pictures = 0;
        double longest = 0;
        double before = pressed;
        for (std::size_t i = seen; i < watching.painted.size() && watching.painted[i].at <= until; ++i) {
            ++pictures;
            longest = std::max(longest, watching.painted[i].at - before);
            before = watching.painted[i].at;
        }
        state.counters["changedOf100"] = changed;
        state.counters["stillMs"] = std::max(longest, until - before) * 1000;
        state.counters["paintedFps"] = pictures / (kLookEvery * kLooks);
        state.counters["aheadMs"] = ahead * 1000;
    }
}
BENCHMARK(BM_PhoneFootage)->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tarvi::bench
