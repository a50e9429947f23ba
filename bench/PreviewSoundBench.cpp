// The video viewer's sound as the device plays it, recorded from the sound server's sink while the
// viewer plays in a real window, pinned to two cores:
//   tests/support/private-display --window-manager tests/support/private-sound \
//     env QT_QPA_PLATFORM=xcb taskset -c 6,7 <build>/bench/tarvi_bench_PreviewSoundBench
// (the sound server inside the display's: each keeps its runtime folder in one of its own).
// - BM_BeepToFlash: footage with a 50 ms beep at the start of every second, 30 plays of 3 s from
//   rest at normal speed (10 at twice normal speed), the first right after the video opened, every
//   tenth after 12 s of rest, the others 0.4 s after the last paused; with and without another
//   program waking the sink a second before each play, and with every third play right after
//   another video (one without sound) was opened and this one again; for every second's picture
//   painted, how far the beep heard lies from its painting (positive: the sound late):
//   earliestMs, latestMs, medianMs, over45 (beeps further than 45 ms either way), beeps (how
//   many); secondGapWorstMs: how far two seconds' pictures were painted off the rate's spacing.
//   Under tests/support/private-sound --desktop the recording leaves the sink free to sleep.
// - BM_HolesInHeavyMovie: 4 plays of 8 s of the 1080p 12 Mb/s movie with its steady tone at normal
//   speed: holes5ms (5 ms stretches without sound between a play's first sound and its last, in
//   all), heardS (in all); recorded in 5 ms fragments, which keeps the sink's blocks that short.
// - BM_HolesInPhoneFootage: 50 plays of 2 s from rest at other places in upright 4K HEVC 10-bit
//   60 fps phone footage with a steady tone, in the video viewer, recorded as above: holes (silent
//   stretches of 5 ms or more between a play's first sound and its last), longestHoleMs, heardS.
// - BM_SeekThenPlayPhoneFootage: 10 times in the phone footage above, a ruler click 3.1 s past
//   where the viewer rests (far from a key picture) and L 0.15 s to 0.29 s after it, before the
//   click's still is up: from L to the first sound the sink played (firstSoundMedianMs,
//   firstSoundMaxMs), to the first new picture painted (firstPictureMedianMs, firstPictureMaxMs)
//   and to the first painted past the clicked place (movingMedianMs, movingMaxMs); a play of 3 s
//   with nothing heard (unheard) or no picture past that place (unmoved) counts as 3000 ms.
// - BM_SpeedChanges: 5 plays of the 1080p 12 Mb/s movie with its steady tone from rest, L pressed
//   1.5 s and 3 s into each (1× to 2×, 2× to 4×): gaps (silent stretches of 5 ms or more between
//   a play's first sound and its last), longestGapMs, and from each press to the playhead (the
//   sound heard, as the server reports it) moving at the new rate, read every 2 ms: the first
//   50 ms over which it moves nearer the new rate than the old (newRateMedianMs, newRateMaxMs).
// - BM_FirstPicture: L and Space (by turns) from rest, 10 times at other places in the 1080p 12 Mb/s
//   movie, to the first new picture painted: medianMs, maxMs.
// - BM_FirstSoundAndSilence: L and Space (by turns) from rest, 10 times at other places in the
//   1080p 12 Mb/s movie, with and without another program waking the sink a second before each:
//   from the key to the first sound the sink played (firstSoundMedianMs, firstSoundMaxMs), and
//   from the pause 1.5 s later to the last (silenceMedianMs, silenceMaxMs).
// - BM_PlaysAfterRestarts: in one editor session on the beeping footage, the sound server
//   restarted 10 times (by turns `pulseaudio -k` and killed by its id, then started again), each
//   followed by plays of 2 s from rest 1 s and 5 s after it is back, twice 15 s after and once 60 s
//   after too, and once right after another video was opened and this one again: playsHeard (of
//   plays), lateHeard (of the 3 plays 15 s or more after); then the server killed 2 s into a play
//   and started again 2 s later: whether the rest of the play was heard (restHeard), how soon
//   after the start (restHeardAfterStartMs), its beeps (restBeeps, the furthest restWorstMs); the
//   beeps of all those plays beside their pictures as in BM_BeepToFlash (earliestMs, medianMs,
//   latestMs, over45, beeps).
// - BM_ServerStartedAfterTheEditor: the editor opened with no server, 3 plays each going on while
//   the server starts 2 s into it: from the server's start to the first sound heard
//   (heardAfterStartMedianMs, heardAfterStartMaxMs), playsHeard (of 3); what any program gets from
//   the same server, a beep played by paplay the moment the server answers, 3 times
//   (peerHeardAfterStartMedianMs, peerHeardAfterStartMaxMs, peerHeard); and from the start to the
//   server answering (answeredAfterStartMedianMs).
// - BM_ServerStopsPlaying/suspended:<0 frozen, 1 its sink suspended>: twice in one editor session,
//   2 s into a play of the beeping footage, the server stops playing for 5 s without failing, then
//   plays again: from the stop to 2 s after it plays again, the longest the painted picture stood
//   still (pictureStillMs) and the player's clock (clockStillMs), and how far that clock fell
//   behind the wall clock (lostMs); heardAgain (of 2) and from the
//   server playing again to the first sound heard (heardAgainMaxMs); the beeps heard after it
//   beside their pictures as in BM_BeepToFlash (earliestMs, medianMs, latestMs, over45, beeps).
// - BM_Listens: 5 listens each to 1 kHz tones of 5 ms, 50 ms and 2 s through the library's listen
//   backend, fed at the row's tick: the length heard (heardMinMs, heardMaxMs), and from the last
//   sample heard to the listen no longer playing (endedMedianMs, endedMaxMs); heard counts the
//   listens heard and ended those that stopped playing, heard or not (of 5). Under
//   tests/support/private-sound --desktop they play to a sink of their own that sleeps when idle,
//   over the server's sink kept awake, whose recording keeps all the sleeping sink plays as it
//   wakes (see ListeningSink).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "app/Editor/QtClock.h"
#include "app/Support/SoundRecorder.h"
#include "app/Window/Library/Listener.h"
#include "app/Window/Library/PcmListenerBackend.h"
#include "bench/support/EventLoop.h"
#include "bench/support/HeardSound.h"
#include "bench/support/Percentile.h"
#include "bench/support/PhoneFootage.h"
#include "bench/support/ServerStop.h"
#include "bench/support/SoundServer.h"
#include "bench/support/Watching.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi::bench {
namespace {

// When `waking`, another program starts recording the sink, a second before a play, as on a
// desktop where something else may play; it stops when the recording returned is gone.
std::unique_ptr<SoundRecorder> wakeTheSink(bool waking) {
    if (!waking) return nullptr;
    auto waker = std::make_unique<SoundRecorder>(10, SoundRecorder::Sink::keptAwake);
    runFor(1000);
    return waker;
}

// Plays state.range(0) times for 3 s from rest at state.range(1) times normal speed; with
// state.range(2) another program wakes the sink a second before each play; with state.range(3)
// every third play comes right after another video was opened and this one again. Every tenth
// play rests 12 s first, long enough for an idle sink to sleep on a desktop's server.
void BM_BeepToFlash(benchmark::State& state) {
    const auto plays = static_cast<int>(state.range(0));
    const auto rate = static_cast<int>(state.range(1));
    const bool waking = state.range(2) != 0;
    const bool switching = state.range(3) != 0;
    for (auto _ : state) {
        SoundRecorder recorder(10, sinkAsTheServerLeavesIt());
        if (!recordingTheDevice(recorder, state)) return;
        SplitVideo twoVideos = footageOnce(30, 0, FootageSound::beeps).video;
        const Uuid split = twoVideos.project.videos.front().id;
        const Uuid silent = twoVideos.project.videos.emplace_back(Video{.number = 2, .title = "Silent"}).id;
        Watching watching(twoVideos, false);
        std::vector<double> offsets;
        // How far apart two whole seconds' pictures were painted, off what the rate makes it.
        double worstGap = 0;
        for (int play = 0; play < plays; ++play) {
            const double place = 2.5 + std::fmod(3.3 * play, kLength - 3.0 * rate - 3);
            if (play > 0) {
                if (switching && play % 3 == 2) {
                    // As a person clicks another video, looks at it and clicks this one again.
                    watching.playing.editor->setOpenVideo(silent);
                    runFor(1000);
                    watching.playing.editor->setOpenVideo(split);
                }
                watching.restAt(place);
                if (play % 10 == 0) runFor(11600);
            }
            const std::unique_ptr<SoundRecorder> waker = wakeTheSink(waking);
            const std::size_t seen = watching.painted.size();
            const std::size_t heardFrom = recorder.samples().size() / kChannels;
            if (play == 0) watching.playback().seek(place);
            for (int press = 0; press < rate; ++press) watching.transport().shuttle(true);
            runFor(3000);
            watching.transport().pause();
            runFor(300);
            const BeepsBesidePictures beeps = beepsBesidePictures(watching, recorder, seen, heardFrom, place, rate);
            offsets.insert(offsets.end(), beeps.offsetsMs.begin(), beeps.offsetsMs.end());
            worstGap = std::max(worstGap, beeps.worstGap);
        }
        if (offsets.empty()) {
            state.SkipWithError("no beep heard beside its picture");
            return;
        }
        reportBeeps(state, offsets);
        state.counters["secondGapWorstMs"] = worstGap * 1000;
    }
}
BENCHMARK(BM_BeepToFlash)
    ->ArgNames({"plays", "rate", "waking", "switching"})
    ->Args({30, 1, 0, 0})
    ->Args({30, 1, 1, 1})
    ->Args({10, 2, 1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_HolesInHeavyMovie(benchmark::State& state) {
    for (auto _ : state) {
        // A recording of 5 ms fragments makes the sink play in blocks that short: the player's
        // stream is then asked for sound every few milliseconds, and a feeder held up shows.
        SoundRecorder recorder(5);
        if (!recordingTheDevice(recorder, state)) return;
        Watching watching(30, 12);
        double holes = 0;
        double heardSeconds = 0;
        for (int play = 0; play < 4; ++play) {
            watching.restAt(5.0 + 8.5 * play);
            const std::size_t heardFrom = recorder.samples().size();
            watching.transport().playPause();
            runFor(8000);
            watching.transport().pause();
            runFor(300);
            const HeardStretch heard = heardStretch(std::span<const float>(recorder.samples()).subspan(heardFrom));
            holes += std::round(std::max(0.0, heard.last - heard.first - heard.heard) / 0.005);
            heardSeconds += heard.heard;
        }
        state.counters["holes5ms"] = holes;
        state.counters["heardS"] = heardSeconds;
    }
}
BENCHMARK(BM_HolesInHeavyMovie)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The silent stretches of 5 ms or more (whole 5 ms windows below the heard level) between the first
// sound of a recording and its last: where each begins, in seconds into the recording, and how
// long it lasts.
struct Hole {
    double at;
    double length;
};
std::vector<Hole> holesIn(std::span<const float> samples) {
    constexpr std::size_t kWindow = kRate / 200;
    std::vector<Hole> holes;
    std::optional<std::size_t> silentFrom;
    bool heardAny = false;
    for (std::size_t window = 0; (window + 1) * kWindow * kChannels <= samples.size(); ++window) {
        double sum = 0;
        for (const float sample : samples.subspan(window * kWindow * kChannels, kWindow * kChannels))
            sum += static_cast<double>(sample) * sample;
        const bool heard = std::sqrt(sum / (kWindow * kChannels)) > 0.05;
        if (!heard) {
            if (heardAny && !silentFrom) silentFrom = window;
            continue;
        }
        if (silentFrom)
            holes.push_back({static_cast<double>(*silentFrom * kWindow) / kRate,
                             static_cast<double>((window - *silentFrom) * kWindow) / kRate});
        silentFrom.reset();
        heardAny = true;
    }
    return holes;
}

void BM_HolesInPhoneFootage(benchmark::State& state) {
    static const SplitVideo phone = splitVideo(uprightPhoneFootage4k(), kPhoneLength);
    for (auto _ : state) {
        SoundRecorder recorder(5, sinkAsTheServerLeavesIt());
        if (!recordingTheDevice(recorder, state)) return;
        Watching watching(phone, false);
        double holes = 0;
        double longest = 0;
        double heardSeconds = 0;
        for (int play = 0; play < 50; ++play) {
            watching.restAt(1.0 + std::fmod(2.3 * play, kPhoneLength - 4.0));
            const std::size_t heardFrom = recorder.samples().size();
            watching.transport().playPause();
            runFor(2000);
            watching.transport().pause();
            runFor(300);
            const std::vector<float> recorded = recorder.samples();
            const std::span<const float> played = std::span<const float>(recorded).subspan(heardFrom);
            for (const Hole& hole : holesIn(played)) {
                ++holes;
                longest = std::max(longest, hole.length);
            }
            heardSeconds += heardStretch(played).heard;
        }
        state.counters["holes"] = holes;
        state.counters["longestHoleMs"] = longest * 1000;
        state.counters["heardS"] = heardSeconds;
    }
}
BENCHMARK(BM_HolesInPhoneFootage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten times at other places in the phone footage: a click on the ruler (a seek far from a key
// picture, whose still takes long to decode) and L pressed 0.15 s to 0.29 s after it, before the
// still is up; from L to the first sound the sink played, to the first new picture painted, and to
// the first picture painted past the clicked place.
void BM_SeekThenPlayPhoneFootage(benchmark::State& state) {
    static const SplitVideo phone = splitVideo(uprightPhoneFootage4k(), kPhoneLength);
    constexpr int kPlayMs = 3000;
    for (auto _ : state) {
        SoundRecorder recorder(10, sinkAsTheServerLeavesIt());
        if (!recordingTheDevice(recorder, state)) return;
        Watching watching(phone, false);
        std::vector<double> firstSounds;
        std::vector<double> firstPictures;
        std::vector<double> movingPictures;
        // A play with nothing heard, or no picture past the clicked place, counts the whole play.
        int unheard = 0;
        int unmoved = 0;
        for (int play = 0; play < 10; ++play) {
            const double rest = 1.0 + std::fmod(2.3 * play, kPhoneLength - 8.0);
            watching.restAt(rest);
            // Well into a group of pictures: key pictures lie 250 frames (4.2 s) apart.
            const double clicked = rest + 3.1;
            watching.playback().seek(clicked);
            runFor(150 + 15 * play);
            const std::size_t seen = watching.painted.size();
            const std::size_t heardFrom = recorder.samples().size() / kChannels;
            const double pressed = steadyNow();
            const double pressedWatch = secondsSince(watching.watch);
            watching.transport().shuttle(true);
            runFor(kPlayMs);
            watching.transport().pause();
            runFor(300);
            const std::vector<float> recorded = recorder.samples();
            const HeardStretch heard = heardStretch(std::span<const float>(recorded).subspan(heardFrom * kChannels));
            const auto painted = watching.painted.begin() + static_cast<std::ptrdiff_t>(seen);
            const auto moving = std::find_if(painted, watching.painted.end(), [&](const Watching::Painted& paint) {
                return paint.frame > clicked + 1e-6;
            });
            unheard += heard.first < 0 ? 1 : 0;
            unmoved += moving == watching.painted.end() ? 1 : 0;
            firstSounds.push_back(
                heard.first < 0
                    ? kPlayMs
                    : (recorder.playedAt(heardFrom + static_cast<std::size_t>(heard.first * kRate)) - pressed) * 1000);
            firstPictures.push_back(painted == watching.painted.end() ? kPlayMs : (painted->at - pressedWatch) * 1000);
            movingPictures.push_back(moving == watching.painted.end() ? kPlayMs : (moving->at - pressedWatch) * 1000);
        }
        state.counters["firstSoundMedianMs"] = percentile(firstSounds, 0.5);
        state.counters["firstSoundMaxMs"] = *std::max_element(firstSounds.begin(), firstSounds.end());
        state.counters["firstPictureMedianMs"] = percentile(firstPictures, 0.5);
        state.counters["firstPictureMaxMs"] = *std::max_element(firstPictures.begin(), firstPictures.end());
        state.counters["movingMedianMs"] = percentile(movingPictures, 0.5);
        state.counters["movingMaxMs"] = *std::max_element(movingPictures.begin(), movingPictures.end());
        state.counters["unheard"] = unheard;
        state.counters["unmoved"] = unmoved;
    }
}
BENCHMARK(BM_SeekThenPlayPhoneFootage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SpeedChanges(benchmark::State& state) {
    for (auto _ : state) {
        SoundRecorder recorder(5, sinkAsTheServerLeavesIt());
        if (!recordingTheDevice(recorder, state)) return;
        Watching watching(30, 12);
        // The playhead read every 2 ms: when, on the steady clock, and where.
        std::vector<std::pair<double, double>> readings;
        QTimer reader;
        reader.setTimerType(Qt::PreciseTimer);
        QObject::connect(&reader, &QTimer::timeout,
                         [&] { readings.emplace_back(steadyNow(), watching.player().currentTime()); });
        double gaps = 0;
        double longest = 0;
        std::vector<double> newRates;
        for (int play = 0; play < 5; ++play) {
            watching.restAt(3.0 + 6.5 * play);
            const std::size_t heardFrom = recorder.samples().size();
            readings.clear();
            reader.start(2);
            watching.transport().shuttle(true);
            std::vector<std::pair<double, double>> presses;  // when, and the rate before
            for (int press = 0; press < 2; ++press) {
                runFor(1500);
                presses.emplace_back(steadyNow(), watching.player().rate());
                watching.transport().shuttle(true);
            }
            runFor(1500);
            reader.stop();
            watching.transport().pause();
            runFor(300);
            const std::vector<float> recorded = recorder.samples();
            for (const Hole& hole : holesIn(std::span<const float>(recorded).subspan(heardFrom))) {
                ++gaps;
                longest = std::max(longest, hole.length);
            }
            for (const auto& [pressed, before] : presses) {
                const double midway = 1.5 * before;
                for (std::size_t i = 0; i < readings.size(); ++i) {
                    if (readings[i].first < pressed) continue;
                    const auto later = std::find_if(readings.begin() + static_cast<std::ptrdiff_t>(i), readings.end(),
                                                    [&](const auto& reading) {
                                                        return reading.first >= readings[i].first + 0.05;
                                                    });
                    if (later == readings.end()) break;
                    const double pace = (later->second - readings[i].second) / (later->first - readings[i].first);
                    if (pace < midway) continue;
                    newRates.push_back((readings[i].first - pressed) * 1000);
                    break;
                }
            }
        }
        if (newRates.size() != 10) {
            state.SkipWithError("a new rate was never reached");
            return;
        }
        state.counters["gaps"] = gaps;
        state.counters["longestGapMs"] = longest * 1000;
        state.counters["newRateMedianMs"] = percentile(newRates, 0.5);
        state.counters["newRateMaxMs"] = *std::max_element(newRates.begin(), newRates.end());
    }
}
BENCHMARK(BM_SpeedChanges)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstPicture(benchmark::State& state) {
    for (auto _ : state) {
        // Recorded although nothing is measured from it: a sink nobody records may stop asking
        // for sound, which a real device never does.
        SoundRecorder recorder;
        if (!recordingTheDevice(recorder, state)) return;
        Watching watching(30, 12);
        std::vector<double> firsts;
        for (int press = 0; press < 10; ++press) {
            const double place = 4.0 + 3.1 * press;
            watching.restAt(place);
            const std::size_t seen = watching.painted.size();
            const double rest = watching.painted.back().frame;
            const double pressed = secondsSince(watching.watch);
            press % 2 == 0 ? watching.transport().shuttle(true) : watching.transport().playPause();
            const auto moved = [&] {
                return std::any_of(watching.painted.begin() + static_cast<std::ptrdiff_t>(seen), watching.painted.end(),
                                   [&](const Watching::Painted& paint) { return paint.frame > rest; });
            };
            if (!runUntil(moved, 5000)) {
                state.SkipWithError("no picture came");
                return;
            }
            firsts.push_back((secondsSince(watching.watch) - pressed) * 1000);
            runFor(500);
            watching.transport().pause();
            runFor(300);
        }
        state.counters["medianMs"] = percentile(firsts, 0.5);
        state.counters["maxMs"] = *std::max_element(firsts.begin(), firsts.end());
    }
}
BENCHMARK(BM_FirstPicture)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// With state.range(0) another program wakes the sink a second before each press.
void BM_FirstSoundAndSilence(benchmark::State& state) {
    const bool waking = state.range(0) != 0;
    for (auto _ : state) {
        SoundRecorder recorder(10, sinkAsTheServerLeavesIt());
        if (!recordingTheDevice(recorder, state)) return;
        Watching watching(30, 12);
        std::vector<double> firstSounds;
        std::vector<double> silences;
        for (int press = 0; press < 10; ++press) {
            watching.restAt(4.0 + 3.1 * press);
            const std::unique_ptr<SoundRecorder> waker = wakeTheSink(waking);
            const std::size_t heardFrom = recorder.samples().size() / kChannels;
            const double pressed = steadyNow();
            press % 2 == 0 ? watching.transport().shuttle(true) : watching.transport().playPause();
            runFor(1500);
            const double paused = steadyNow();
            watching.transport().pause();
            runFor(500);
            const std::vector<float> recorded = recorder.samples();
            const HeardStretch heard = heardStretch(std::span<const float>(recorded).subspan(heardFrom * kChannels));
            if (heard.first < 0) {
                state.SkipWithError("a play was not heard");
                return;
            }
            const auto frameAt = [&](double seconds) { return heardFrom + static_cast<std::size_t>(seconds * kRate); };
            firstSounds.push_back((recorder.playedAt(frameAt(heard.first)) - pressed) * 1000);
            silences.push_back((recorder.playedAt(frameAt(heard.last)) - paused) * 1000);
        }
        state.counters["firstSoundMedianMs"] = percentile(firstSounds, 0.5);
        state.counters["firstSoundMaxMs"] = *std::max_element(firstSounds.begin(), firstSounds.end());
        state.counters["silenceMedianMs"] = percentile(silences, 0.5);
        state.counters["silenceMaxMs"] = *std::max_element(silences.begin(), silences.end());
    }
}
BENCHMARK(BM_FirstSoundAndSilence)
    ->ArgNames({"waking"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Whether the sound server answers.
bool serverAnswers() { return pactl({"info"}).has_value(); }

// The server stopped as a person mends their sound, `pulseaudio -k`, and waited for until it no
// longer answers; then the run's own stop, which finds it gone. Whether it went.
bool serverStoppedByItself() {
    if (!ran("pulseaudio", {"-k"})) return false;
    return runUntil([] { return !serverAnswers(); }, 5000) && soundServer("--stop");
}

// The stopped sound server started again as a desktop's starts, its start asked for now and not
// waited for; once it answers, its sink recorded. `recorder` is empty when it did not answer within
// 10 s. Its destruction waits for the start to end.
struct ServerStart {
    ServerStart() {
        script.start(std::getenv("TARVI_PRIVATE_SOUND_SERVER"), {"--start"});
        if (!runUntil(serverAnswers, 10000)) return;
        answeredAt = steadyNow();
        // Started as soon as the server answers, so that the first sound played is recorded.
        recorder = std::make_unique<SoundRecorder>(10, sinkAsTheServerLeavesIt());
    }
    ~ServerStart() { runUntil([&] { return script.state() == QProcess::NotRunning; }, 30000); }
    ServerStart(const ServerStart&) = delete;
    ServerStart& operator=(const ServerStart&) = delete;

    // From the start asked for to the first sound recorded, in ms; none when nothing was heard.
    std::optional<double> heardAfterMs() const {
        const std::optional<double> heard = firstHeardAt(*recorder, 0);
        if (!heard) return std::nullopt;
        return (*heard - askedAt) * 1000;
    }

    const double askedAt = steadyNow();
    double answeredAt = 0;
    QProcess script;
    std::unique_ptr<SoundRecorder> recorder;
};

// One editor session on the beeping footage; the desktop-like server restarted 10 times, by turns
// by `pulseaudio -k` and killed by its id, each followed by plays of 2 s from rest 1 s and 5 s
// after it is back; after the fifth and the last also 15 s after, after the last 60 s after too,
// and after the eighth one right after another video (one without sound) was opened and this one
// again. playsHeard (of plays), lateHeard (of the 3 plays 15 s or more after). Then a play of
// 10 s during which the server is killed, 2 s into it, and started again 2 s later: whether the
// rest of it was heard (restHeard), from the server's start to the first sound
// (restHeardAfterStartMs), and its beeps (restBeeps, the furthest restWorstMs). For every second's
// picture of all those plays, how far its beep was heard from its painting (earliestMs, medianMs,
// latestMs, over45, beeps).
void BM_PlaysAfterRestarts(benchmark::State& state) {
    for (auto _ : state) {
        if (std::getenv("TARVI_PRIVATE_SOUND_SERVER") == nullptr) {
            state.SkipWithError("needs tests/support/private-sound");
            return;
        }
        SplitVideo twoVideos = footageOnce(30, 0, FootageSound::beeps).video;
        const Uuid split = twoVideos.project.videos.front().id;
        const Uuid silent = twoVideos.project.videos.emplace_back(Video{.number = 2, .title = "Silent"}).id;
        Watching watching(twoVideos, false);
        // A play of 2 s from rest at `place`, heard in `recorder` or not; its beeps' offsets kept.
        std::vector<double> offsets;
        const auto playAt = [&](double place, const SoundRecorder& recorder) {
            watching.restAt(place);
            const std::size_t seen = watching.painted.size();
            const std::size_t heardFrom = recorder.samples().size() / kChannels;
            watching.transport().playPause();
            runFor(2000);
            watching.transport().pause();
            runFor(300);
            const std::vector<float> recorded = recorder.samples();
            const BeepsBesidePictures beeps = beepsBesidePictures(watching, recorder, seen, heardFrom, place, 1);
            offsets.insert(offsets.end(), beeps.offsetsMs.begin(), beeps.offsetsMs.end());
            return heardStretch(std::span<const float>(recorded).subspan(heardFrom * kChannels)).first >= 0;
        };
        int plays = 0;
        int heardPlays = 0;
        int lateHeard = 0;
        for (int restart = 0; restart < 10; ++restart) {
            const bool stopped = restart % 2 == 0 ? serverStoppedByItself() : soundServer("--stop");
            if (!stopped || !soundServer("--start")) {
                state.SkipWithError("the sound server did not stop and start again");
                return;
            }
            QElapsedTimer back;
            back.start();
            // The server before is gone with its recording: a new one records the new server.
            SoundRecorder recorder(10, sinkAsTheServerLeavesIt());
            if (!recordingTheDevice(recorder, state)) return;
            std::vector<int> afters{1000, 5000};
            if (restart == 4) afters.push_back(15000);
            if (restart == 9) afters.insert(afters.end(), {15000, 60000});
            for (const int after : afters) {
                const double place = 2.5 + std::fmod(4.3 * (4 * restart + after / 5000), kLength - 6);
                runUntil([&] { return back.elapsed() >= after - 500; }, after);
                const bool heard = playAt(place, recorder);
                ++plays;
                heardPlays += heard ? 1 : 0;
                lateHeard += heard && after >= 15000 ? 1 : 0;
            }
            if (restart == 7) {
                // As a person clicks another video, looks at it and clicks this one again.
                watching.playing.editor->setOpenVideo(silent);
                runFor(1000);
                watching.playing.editor->setOpenVideo(split);
                const bool heard = playAt(20.5, recorder);
                ++plays;
                heardPlays += heard ? 1 : 0;
            }
        }
        // The server killed during a play and back 2 s later: the rest of the play is heard from the
        // place reached, beside its pictures.
        const double place = 8.5;
        watching.restAt(place);
        watching.transport().playPause();
        runFor(2000);
        if (!soundServer("--stop")) {
            state.SkipWithError("the sound server did not stop");
            return;
        }
        runFor(2000);
        const ServerStart server;
        if (!server.recorder || !recordingTheDevice(*server.recorder, state)) return;
        const std::size_t seen = watching.painted.size();
        runFor(6000);
        watching.transport().pause();
        runFor(300);
        const BeepsBesidePictures beeps = beepsBesidePictures(watching, *server.recorder, seen, 0, place, 1);
        offsets.insert(offsets.end(), beeps.offsetsMs.begin(), beeps.offsetsMs.end());
        state.counters["restBeeps"] = static_cast<double>(beeps.offsetsMs.size());
        if (!beeps.offsetsMs.empty())
            state.counters["restWorstMs"] = *std::max_element(
                beeps.offsetsMs.begin(), beeps.offsetsMs.end(),
                [](double a, double b) { return std::abs(a) < std::abs(b); });
        const std::optional<double> restHeard = server.heardAfterMs();
        state.counters["plays"] = plays;
        state.counters["playsHeard"] = heardPlays;
        state.counters["lateHeard"] = lateHeard;
        state.counters["restHeard"] = restHeard ? 1 : 0;
        if (restHeard) state.counters["restHeardAfterStartMs"] = *restHeard;
        reportBeeps(state, offsets);
    }
}
BENCHMARK(BM_PlaysAfterRestarts)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The editor opened and playing with no sound server, as when it starts before the desktop's: 3
// times in one session, the server started 2 s into a play that goes on: from the server's start
// (its start asked for) to the first sound heard (heardAfterStartMedianMs, heardAfterStartMaxMs),
// and how many of the 3 plays were heard (playsHeard). Beside it what any program gets from that
// server: 3 times a short beep played by paplay the moment the server answers (peerHeardAfterStart
// MedianMs, peerHeardAfterStartMaxMs, peerHeard); and from the start to the server answering, over
// all 6 starts (answeredAfterStartMedianMs).
void BM_ServerStartedAfterTheEditor(benchmark::State& state) {
    const TemporaryFolder folder;
    const std::filesystem::path beep = folder.path() / "beep.wav";
    TestMedia::ffmpeg("-f lavfi -i sine=frequency=1000:duration=0.3 -ar 48000 -ac 2 '" + beep.string() + "'");
    for (auto _ : state) {
        if (!soundServer("--stop")) {
            state.SkipWithError("needs tests/support/private-sound");
            return;
        }
        std::vector<double> heardAfter;
        std::vector<double> peerHeardAfter;
        std::vector<double> answeredAfter;
        {
            // A steady tone, heard as soon as anything of the play is.
            Watching watching(30, 0, FootageSound::tone);
            for (int play = 0; play < 3; ++play) {
                if (play > 0 && !soundServer("--stop")) {
                    state.SkipWithError("the sound server did not stop");
                    return;
                }
                watching.restAt(2.5 + 10.0 * play);
                watching.transport().playPause();
                runFor(2000);
                const ServerStart server;
                if (!server.recorder || !recordingTheDevice(*server.recorder, state)) return;
                answeredAfter.push_back((server.answeredAt - server.askedAt) * 1000);
                runFor(5000);
                watching.transport().pause();
                if (const std::optional<double> heard = server.heardAfterMs()) heardAfter.push_back(*heard);
            }
        }
        // With the editor gone nothing else wakes the event loop that the waits below run.
        QTimer ticking;
        ticking.start(10);
        for (int play = 0; play < 3; ++play) {
            if (!soundServer("--stop")) {
                state.SkipWithError("the sound server did not stop");
                return;
            }
            const ServerStart server;
            if (!server.recorder || !recordingTheDevice(*server.recorder, state)) return;
            answeredAfter.push_back((server.answeredAt - server.askedAt) * 1000);
            if (!ran("paplay", {QString::fromStdString(beep.string())})) {
                state.SkipWithError("paplay did not play");
                return;
            }
            runFor(500);
            if (const std::optional<double> heard = server.heardAfterMs()) peerHeardAfter.push_back(*heard);
        }
        state.counters["playsHeard"] = static_cast<double>(heardAfter.size());
        state.counters["peerHeard"] = static_cast<double>(peerHeardAfter.size());
        state.counters["answeredAfterStartMedianMs"] = percentile(answeredAfter, 0.5);
        if (!heardAfter.empty()) {
            state.counters["heardAfterStartMedianMs"] = percentile(heardAfter, 0.5);
            state.counters["heardAfterStartMaxMs"] = *std::max_element(heardAfter.begin(), heardAfter.end());
        }
        if (!peerHeardAfter.empty()) {
            state.counters["peerHeardAfterStartMedianMs"] = percentile(peerHeardAfter, 0.5);
            state.counters["peerHeardAfterStartMaxMs"] =
                *std::max_element(peerHeardAfter.begin(), peerHeardAfter.end());
        }
    }
}
BENCHMARK(BM_ServerStartedAfterTheEditor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Twice in one editor session, 2 s into a play of the beeping footage, the server stops playing
// for 5 s without failing: with state.range(0) 0 it is frozen (SIGSTOP: it answers nothing), with
// 1 its sink is suspended (it answers and plays nothing); then it plays again and the play goes on
// for 5 s. From the stop to 2 s after the server plays again: the longest the painted picture
// stood still (pictureStillMs) and the player's clock read every 2 ms (clockStillMs), and how far
// the clock fell behind the wall clock over that while (lostMs), at worst; how many
// plays were heard again (heardAgain, of 2) and from the server's playing again to the first sound
// heard (heardAgainMaxMs); and the beeps heard then beside their pictures as in BM_BeepToFlash
// (earliestMs, medianMs, latestMs, over45, beeps).
void BM_ServerStopsPlaying(benchmark::State& state) {
    const auto kind = state.range(0) != 0 ? ServerStop::Kind::suspended : ServerStop::Kind::frozen;
    for (auto _ : state) {
        if (std::getenv("TARVI_PRIVATE_SOUND_SERVER") == nullptr) {
            state.SkipWithError("needs tests/support/private-sound");
            return;
        }
        Watching watching(30, 0, FootageSound::beeps);
        ServerStopFigures figures;
        for (const double place : {2.5, 17.5}) {
            ServerStop stop(watching, place, kind);
            if (!stop.happened()) {
                state.SkipWithError("the sound server did not stop playing and play again");
                return;
            }
            // The server's recording before was stopped with it: a new one records from here.
            SoundRecorder recorder(10, sinkAsTheServerLeavesIt());
            if (!recordingTheDevice(recorder, state)) return;
            stop.playOn();
            figures.add(stop, firstHeardAt(recorder, 0),
                        beepsBesidePictures(watching, recorder, stop.paintedAfter, 0, stop.timeAfter, 1).offsetsMs);
        }
        figures.report(state);
    }
}
BENCHMARK(BM_ServerStopsPlaying)
    ->ArgName("suspended")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The sink the listens play to, made the server's default while it lasts. On a desktop's server
// (tests/support/private-sound --desktop) a sink of their own that sleeps when idle as the
// desktop's does, over the server's sink, which is kept awake and recorded. The server's sink
// cannot itself both sleep and be recorded whole: as a stream wakes it, it renders its first
// block before the server wakes its monitor, so that the sound in that block, and the sound the
// server rewrites into it (a short sound set going at once), goes unrecorded though the sink
// plays it: the first 10 ms of any player's sound there (paplay's alike), and a 5 ms sound
// entirely. Kept awake, as under tests/support/private-sound without --desktop, it records all
// that the sleeping sink gives it. Elsewhere the listens play to the server's own sink.
class ListeningSink {
public:
    ListeningSink() {
        if (std::getenv("TARVI_PRIVATE_SOUND_DESKTOP") == nullptr) {
            ready_ = true;
            return;
        }
        const std::optional<QString> master = pactl({"get-default-sink"});
        if (!master) return;
        module_ = pactl({"load-module", "module-remap-sink", "sink_name=listens", "master=" + *master}).value_or("");
        if (module_.isEmpty() || !pactl({"set-default-sink", "listens"})) return;
        // A silent stream asking for a short latency, as tests/support/private-sound keeps its
        // sink awake; started once the default changed, which would move it along.
        keepAwake_.setStandardInputFile("/dev/zero");
        keepAwake_.start("pacat", {"--latency-msec=10", "--stream-name=keep-awake", "--device=" + *master});
        // The listens start once their sink went to sleep, as an idle desktop's sink is.
        for (int look = 0; look < 100 && !ready_; ++look) {
            const std::optional<QString> sinks = pactl({"list", "short", "sinks"});
            ready_ = sinks && sinks->split('\n').filter("\tlistens\t").join("").contains("SUSPENDED");
            if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ~ListeningSink() {
        if (!module_.isEmpty()) pactl({"unload-module", module_});
        keepAwake_.kill();
        keepAwake_.waitForFinished(5000);
    }
    ListeningSink(const ListeningSink&) = delete;
    ListeningSink& operator=(const ListeningSink&) = delete;

    bool ready() const { return ready_; }

private:
    QProcess keepAwake_;
    QString module_;
    bool ready_ = false;
};

// The first and last recorded frames of a recording louder than a hundredth, as a frame pair;
// none when nothing was.
std::optional<std::pair<std::size_t, std::size_t>> soundingFrames(std::span<const float> samples) {
    std::optional<std::pair<std::size_t, std::size_t>> frames;
    for (std::size_t frame = 0; frame < samples.size() / kChannels; ++frame) {
        if (std::abs(samples[frame * kChannels]) <= 0.01f) continue;
        if (!frames) frames.emplace(frame, frame);
        frames->second = frame;
    }
    return frames;
}

// Listens, through the library's listen backend on the sound device, 5 times to a 1 kHz tone of
// state.range(0) ms, the listen fed and asked whether it plays at the library row's tick: how much
// of it was heard, first sound to last (heardMinMs, heardMaxMs), and from its last sample heard to
// the listen no longer playing (endedMedianMs, endedMaxMs); ended counts the listens that ended
// within 5 s.
void BM_Listens(benchmark::State& state) {
    const auto milliseconds = state.range(0);
    const TemporaryFolder folder;
    const std::filesystem::path tone = folder.path() / "tone.wav";
    TestMedia::ffmpeg("-f lavfi -i sine=frequency=1000:duration=" + std::to_string(milliseconds / 1000.0) +
                      " -ar 48000 -ac 2 '" + tone.string() + "'");
    for (auto _ : state) {
        const ListeningSink sink;
        if (!sink.ready()) {
            state.SkipWithError("the listens' sink was not made");
            return;
        }
        SoundRecorder recorder;
        if (!recordingTheDevice(recorder, state)) return;
        QtClock clock;
        PcmListenerBackend backend(clock);
        std::vector<double> heardMs;
        std::vector<double> endedMs;
        // Listens that stopped playing, heard or not.
        int ended = 0;
        // The row's tick, running throughout, which also keeps the event loop waking.
        std::unique_ptr<ListenerBackend::Preview> preview;
        std::optional<double> endedAt;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (preview == nullptr) return;
            preview->feed();
            if (!endedAt && !preview->playing()) endedAt = steadyNow();
        });
        tick.start(static_cast<int>(std::lround(Listener::kTick * 1000)));
        for (int listen = 0; listen < 5; ++listen) {
            runFor(1500);
            const std::size_t heardFrom = recorder.samples().size() / kChannels;
            endedAt.reset();
            preview = backend.play(tone, 0, 1);
            if (preview == nullptr) {
                state.SkipWithError("the tone could not be listened to");
                return;
            }
            runUntil([&] { return endedAt.has_value(); }, 5000 + static_cast<int>(milliseconds));
            preview.reset();
            runFor(500);
            const std::vector<float> recorded = recorder.samples();
            const auto frames = soundingFrames(std::span<const float>(recorded).subspan(heardFrom * kChannels));
            if (endedAt) ++ended;
            if (!frames) continue;
            heardMs.push_back(static_cast<double>(frames->second + 1 - frames->first) * 1000 / kRate);
            if (endedAt) endedMs.push_back((*endedAt - recorder.playedAt(heardFrom + frames->second)) * 1000);
        }
        state.counters["heard"] = static_cast<double>(heardMs.size());
        state.counters["ended"] = ended;
        if (heardMs.empty()) continue;
        state.counters["heardMinMs"] = *std::min_element(heardMs.begin(), heardMs.end());
        state.counters["heardMaxMs"] = *std::max_element(heardMs.begin(), heardMs.end());
        if (endedMs.empty()) continue;
        state.counters["endedMedianMs"] = percentile(endedMs, 0.5);
        state.counters["endedMaxMs"] = *std::max_element(endedMs.begin(), endedMs.end());
    }
}
BENCHMARK(BM_Listens)->ArgName("ms")->Arg(5)->Arg(50)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tarvi::bench
