// The video viewer's sound on a device with a long latency (Bluetooth headphones, a network sink),
// as the device plays it, beside the pictures painted in a real window:
//   tests/support/private-display --window-manager tests/support/private-sound
//     env QT_QPA_PLATFORM=xcb taskset -c 6,7 <build>/bench/tarvi_bench_SlowDeviceSoundBench
// (one command line; the sound server inside the display's: each keeps its runtime folder in one
// of its own). The device is the private server's pipe sink, made the server's default sink as a
// person's headphones are, drained at a device's pace by PipeDevice, the pipe's size (pipeKiB:
// 64 KiB hold about 0.34 s, 128 KiB about 0.68 s) its latency; pipeKiB 0 is the null sink,
// recorded, beside it.
// - BM_SlowDeviceBeepToFlash/pipeKiB: footage with a 50 ms beep at the start of every second, 5
//   plays of 6 s from rest by L at normal speed, each from a whole second, so that its first beep
//   comes as it starts and is counted with the rest; for every second's picture painted, how far the
//   beep the device played lies from its painting (positive: the sound late): earliestMs,
//   latestMs, medianMs, over45 (beeps further than 45 ms either way), beeps (how many);
//   secondGapWorstMs: how far two seconds' pictures were painted off 1 s apart; firstPictureMaxMs:
//   from L to the first picture past the rest painted, at most (the picture waits for the sound
//   to be heard, so a play shows its latency less of the footage; 6000 for none); latencyMinMs and
//   latencyMaxMs: the sink's latency as the server reports it 3 s into each play; stoppedPlaying:
//   the lines the program wrote to standard error saying the server stopped playing (all it
//   wrote is repeated on standard error after the run, each play's beeps marked there).
// - BM_WakingDeviceBeepToFlash/wakeMs: as BM_SlowDeviceBeepToFlash on a 64 KiB pipe played by
//   headphones that sleep after a second's rest (a desktop's 5 s, shortened) and take wakeMs to
//   wake as sound comes, on a server as a desktop runs it (tests/support/private-sound --desktop,
//   where it is skipped otherwise): each play starts once the device sleeps.
// - BM_SleepingDeviceHoles/pipeKiB: footage with a steady tone, 5 plays of 3 s by L, each from
//   rest once the device on a pipe of pipeKiB sleeps, on a desktop's server as above: the silence
//   between each play's first sound on the device and its last (holeMsMost, the most in one play;
//   playsWithHoles, those with 5 ms or more). The first play is the output's first on the device,
//   which it never heard awake before.
// - BM_SlowDeviceServerFreezes/pipeKiB: twice in one editor session, 2 s into a play of the
//   beeping footage, the server frozen for 5 s (SIGSTOP: it answers nothing), then going on: from
//   the freeze to 2 s after it goes on, the longest the painted picture stood still
//   (pictureStillMs) and that less the device's latency (beyondLatencyMs), the player's clock
//   read every 2 ms (clockStillMs) and how far it fell behind the wall clock (lostMs); heardAgain
//   (of 2) and from the server going on to the first sound the device played (heardAgainMaxMs);
//   the beeps played after it beside their pictures as above; latencyMs: the pipe's;
//   stoppedPlaying as above (a frozen server has stopped playing: one line each time is right).
// - BM_SlowDeviceSinkChange/pipeKiB: headphones plugged in and out as a play goes on: 2 s into a
//   play of the beeping footage the server's default sink made the pipe, and 2 s later the null
//   sink again, 5 times; the beeps each sink played while it was the default beside their pictures
//   as above (the headphones' leftover after the unplug not counted: no one hears it); clockStillMs:
//   the longest the player's clock stood (right: the pipe's latency gained, and a frame);
//   latencyMs: the pipe's; stoppedPlaying as above (none is right).
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Support/PipeDevice.h"
#include "app/Support/SoundRecorder.h"
#include "bench/support/CapturedStderr.h"
#include "bench/support/EventLoop.h"
#include "bench/support/HeardSound.h"
#include "bench/support/ServerStop.h"
#include "bench/support/SoundServer.h"
#include "bench/support/Watching.h"

namespace tarvi::bench {
namespace {

// The words of the program's line that the sound server stopped playing.
constexpr const char* kStoppedPlaying = "stopped playing";


// Notes on standard error, after `what`, the whole seconds whose pictures were painted from
// watching.painted[seen] on and the offsets of the beeps beside them, to tell a fault's place.
void notePlay(const std::string& what, const Watching& watching, std::size_t seen, const BeepsBesidePictures& beeps) {
    std::fprintf(stderr, "bench: %s; seconds painted:", what.c_str());
    for (std::size_t i = seen; i < watching.painted.size(); ++i) {
        const double frame = watching.painted[i].frame;
        if (std::abs(frame - std::round(frame)) < 1e-6) std::fprintf(stderr, " %.0f", frame);
    }
    std::fprintf(stderr, "; beeps (ms):");
    for (const double offset : beeps.offsetsMs) std::fprintf(stderr, " %.1f", offset);
    std::fprintf(stderr, "\n");
}

// The pipe sink played out by a device of `pipeKiB`, made the server's default sink while it
// lasts, set up with its pipe full; says why not when it could not be.
struct SlowDevice {
    explicit SlowDevice(int pipeKiB, DeviceWaking waking = {}) : device(pipeKiB * 1024, waking) {}

    bool ready(benchmark::State& state) {
        if (!device.playing() || !onIt.made()) {
            state.SkipWithError("needs the pipe sink of tests/support/private-sound");
            return false;
        }
        // The sink refills the pipe drained as it was sized: a play starts once it holds its
        // latency again and the device has played that out. Nothing else wakes the event loop yet.
        QTimer ticking;
        ticking.start(10);
        const std::size_t from = device.frames();
        const auto rested = static_cast<std::size_t>((device.latency() + 0.1) * kRate);
        return runUntil([&] { return device.frames() - from > rested; }, 10000);
    }

    PipeDevice device;
    DefaultSink onIt{PipeDevice::kSink};
};

// The sink's latency as the server reports it, asked for without holding the event loop.
class LatencyAsked {
public:
    explicit LatencyAsked(QString sink) : sink_(std::move(sink)) { pactl_.start("pactl", {"list", "sinks"}); }
    ~LatencyAsked() { pactl_.waitForFinished(5000); }
    LatencyAsked(const LatencyAsked&) = delete;
    LatencyAsked& operator=(const LatencyAsked&) = delete;

    // In seconds, once pactl answered; none when it did not tell.
    std::optional<double> seconds() {
        if (pactl_.state() != QProcess::NotRunning && !pactl_.waitForFinished(5000)) return std::nullopt;
        return sinkLatency(QString::fromUtf8(pactl_.readAllStandardOutput()), sink_);
    }

private:
    QString sink_;
    QProcess pactl_;
};

// Five plays of 6 s from rest by L at normal speed on `device` (the sink named `sink`), measured
// as the file's header tells.
template <typename Device>
void playBesideTheBeeps(benchmark::State& state, const Device& device, const QString& sink, double latency,
                        const std::function<bool()>& rested = [] { return true; }) {
    const CapturedStderr said;
    Watching watching(30, 0, FootageSound::beeps);
    std::vector<double> offsets;
    std::vector<double> latencies;
    // From each L to the first picture past the rest painted, in seconds.
    std::vector<double> firstMoved;
    double worstGap = 0;
    for (int play = 0; play < 5; ++play) {
        const double place = 3.0 + 7.0 * play;
        watching.restAt(place);
        if (!runUntil(rested, 20000)) {
            state.SkipWithError("the device never rested");
            return;
        }
        const std::size_t seen = watching.painted.size();
        const std::size_t heardFrom = device.frames();
        const double pressed = secondsSince(watching.watch);
        watching.transport().shuttle(true);
        runFor(3000);
        LatencyAsked asked(sink);
        runFor(3000);
        watching.transport().pause();
        // What the device still holds is played out before the next play starts from rest.
        runFor(300 + static_cast<int>(latency * 1000));
        const auto moved = std::find_if(watching.painted.begin() + static_cast<std::ptrdiff_t>(seen),
                                        watching.painted.end(),
                                        [&](const Watching::Painted& paint) { return paint.frame > place + 1e-6; });
        firstMoved.push_back(moved == watching.painted.end() ? 6 : moved->at - pressed);
        const BeepsBesidePictures beeps = beepsBesidePictures(watching, device, seen, heardFrom, place, 1);
        offsets.insert(offsets.end(), beeps.offsetsMs.begin(), beeps.offsetsMs.end());
        worstGap = std::max(worstGap, beeps.worstGap);
        const std::optional<double> reported = asked.seconds();
        if (reported) latencies.push_back(*reported);
        notePlay(QString::asprintf("play %d from %.1f s, sink latency %.0f ms", play + 1, place,
                                   reported.value_or(-1) * 1000)
                     .toStdString(),
                 watching, seen, beeps);
    }
    reportBeeps(state, offsets);
    state.counters["secondGapWorstMs"] = worstGap * 1000;
    state.counters["stoppedPlaying"] = said.linesWith(kStoppedPlaying);
    state.counters["firstPictureMaxMs"] = *std::max_element(firstMoved.begin(), firstMoved.end()) * 1000;
    if (latencies.empty()) return;
    const auto [least, most] = std::minmax_element(latencies.begin(), latencies.end());
    state.counters["latencyMinMs"] = *least * 1000;
    state.counters["latencyMaxMs"] = *most * 1000;
}

void BM_SlowDeviceBeepToFlash(benchmark::State& state) {
    const auto pipeKiB = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (pipeKiB == 0) {
            const SoundRecorder recorder(10, sinkAsTheServerLeavesIt());
            if (!recordingTheDevice(recorder, state)) return;
            playBesideTheBeeps(state, recorder, "null", 0);
            continue;
        }
        SlowDevice slow(pipeKiB);
        if (!slow.ready(state)) return;
        playBesideTheBeeps(state, slow.device, PipeDevice::kSink, slow.device.latency());
    }
}
BENCHMARK(BM_SlowDeviceBeepToFlash)
    ->ArgName("pipeKiB")
    ->Arg(0)
    ->Arg(64)
    ->Arg(128)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_WakingDeviceBeepToFlash(benchmark::State& state) {
    if (std::getenv("TARVI_PRIVATE_SOUND_DESKTOP") == nullptr) {
        state.SkipWithError("needs tests/support/private-sound --desktop");
        return;
    }
    const double wakes = static_cast<double>(state.range(0)) / 1000;
    for (auto _ : state) {
        SlowDevice slow(64, {.rest = 1, .takes = wakes});
        if (!slow.ready(state)) return;
        const PipeDevice& device = slow.device;
        playBesideTheBeeps(state, device, PipeDevice::kSink, device.latency(), [&] { return device.asleep(); });
    }
}
BENCHMARK(BM_WakingDeviceBeepToFlash)
    ->ArgName("wakeMs")
    ->Arg(500)
    ->Arg(1500)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SleepingDeviceHoles(benchmark::State& state) {
    if (std::getenv("TARVI_PRIVATE_SOUND_DESKTOP") == nullptr) {
        state.SkipWithError("needs tests/support/private-sound --desktop");
        return;
    }
    const auto pipeKiB = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SlowDevice slow(pipeKiB, {.rest = 1});
        if (!slow.ready(state)) return;
        const PipeDevice& device = slow.device;
        Watching watching(30, 0, FootageSound::tone);
        double most = 0;
        int withHoles = 0;
        for (int play = 0; play < 5; ++play) {
            watching.restAt(2.5 + 5.0 * play);
            if (!runUntil([&] { return device.asleep(); }, 20000)) {
                state.SkipWithError("the device never rested");
                return;
            }
            const std::size_t heardFrom = device.frames();
            watching.transport().shuttle(true);
            runFor(3000);
            watching.transport().pause();
            runFor(300 + static_cast<int>(device.latency() * 1000));
            const std::vector<float> played = device.samples();
            const HeardStretch heard =
                heardStretch(std::span<const float>(played).subspan(heardFrom * SoundOutput::kChannels));
            const double silent = std::max(0.0, heard.last - heard.first - heard.heard);
            most = std::max(most, silent);
            if (silent >= 0.005) ++withHoles;
            std::fprintf(stderr, "bench: play %d, %.0f ms silent after its first sound\n", play + 1, silent * 1000);
        }
        state.counters["holeMsMost"] = most * 1000;
        state.counters["playsWithHoles"] = withHoles;
    }
}
BENCHMARK(BM_SleepingDeviceHoles)
    ->ArgName("pipeKiB")
    ->Arg(128)
    ->Arg(256)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SlowDeviceServerFreezes(benchmark::State& state) {
    const auto pipeKiB = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SlowDevice slow(pipeKiB);
        if (!slow.ready(state)) return;
        const PipeDevice& device = slow.device;
        const CapturedStderr said;
        Watching watching(30, 0, FootageSound::beeps);
        ServerStopFigures figures;
        for (const double place : {2.5, 17.5}) {
            ServerStop freeze(watching, place, ServerStop::Kind::frozen);
            if (!freeze.happened()) {
                state.SkipWithError("the sound server did not freeze and go on");
                return;
            }
            const std::size_t heardFrom = device.frames();
            freeze.playOn();
            runFor(static_cast<int>(device.latency() * 1000));
            const BeepsBesidePictures beeps =
                beepsBesidePictures(watching, device, freeze.paintedAfter, heardFrom, freeze.timeAfter, 1);
            notePlay(QString::asprintf("frozen 2 s after %.1f s, the picture still %.0f ms", place,
                                       freeze.pictureStill * 1000)
                         .toStdString(),
                     watching, freeze.paintedAfter, beeps);
            figures.add(freeze, firstHeardAt(device, heardFrom), beeps.offsetsMs);
        }
        figures.report(state);
        state.counters["latencyMs"] = device.latency() * 1000;
        state.counters["beyondLatencyMs"] = (figures.pictureStill - device.latency()) * 1000;
        state.counters["stoppedPlaying"] = said.linesWith(kStoppedPlaying);
    }
}
BENCHMARK(BM_SlowDeviceServerFreezes)
    ->ArgName("pipeKiB")
    ->Arg(64)
    ->Arg(128)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The beeps `device` played from its frame `from` up to `to` beside the pictures painted from
// watching.painted[seen] on, for a play from `place`.
template <typename Device>
BeepsBesidePictures beepsBetween(const Watching& watching, const Device& device, std::size_t seen, std::size_t from,
                                 std::size_t to, double place) {
    const std::vector<float> played = device.samples();
    const std::span<const float> until = std::span<const float>(played).first(std::min(played.size(), to * kChannels));
    return beepsBesidePictures(
        watching, until, [&](std::size_t frame) { return device.playedAt(frame); }, seen, from, place, 1);
}

void BM_SlowDeviceSinkChange(benchmark::State& state) {
    const auto pipeKiB = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const PipeDevice pipe(pipeKiB * 1024);
        const SoundRecorder card(10, sinkAsTheServerLeavesIt());
        if (!pipe.playing()) {
            state.SkipWithError("needs the pipe sink of tests/support/private-sound");
            return;
        }
        if (!recordingTheDevice(card, state)) return;
        const CapturedStderr said;
        Watching watching(30, 0, FootageSound::beeps);
        constexpr double kPlace = 2.5;
        watching.restAt(kPlace);
        watching.transport().shuttle(true);
        runFor(2000);
        std::vector<double> offsets;
        for (int change = 1; change <= 10; ++change) {
            const bool toPipe = change % 2 == 1;
            if (!ran("pactl", {"set-default-sink", toPipe ? PipeDevice::kSink : "null"})) {
                state.SkipWithError("the sound server did not change its default sink");
                return;
            }
            const std::size_t seen = watching.painted.size();
            const std::size_t from = toPipe ? pipe.frames() : card.frames();
            runFor(2000);
            const std::size_t to = toPipe ? pipe.frames() : card.frames();
            const BeepsBesidePictures beeps = toPipe ? beepsBetween(watching, pipe, seen, from, to, kPlace)
                                                     : beepsBetween(watching, card, seen, from, to, kPlace);
            offsets.insert(offsets.end(), beeps.offsetsMs.begin(), beeps.offsetsMs.end());
            notePlay(QString::asprintf("change %d, to the %s", change, toPipe ? "pipe" : "null sink").toStdString(),
                     watching, seen, beeps);
        }
        watching.transport().pause();
        reportBeeps(state, offsets);
        state.counters["clockStillMs"] = watching.longestStill * 1000;
        state.counters["latencyMs"] = pipe.latency() * 1000;
        state.counters["stoppedPlaying"] = said.linesWith(kStoppedPlaying);
    }
}
BENCHMARK(BM_SlowDeviceSinkChange)
    ->ArgName("pipeKiB")
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tarvi::bench
