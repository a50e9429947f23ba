/*
 * Plays a viewer into a stop of the sound server, measures how long picture and clock stood still,
 * and folds several such stops into worst-case counters. The constructor notes the marks of the
 * stop (wall time, player time, count of painted pictures) and playOn() measures from them, so it
 * comes second and once per stop. Both turn the event loop, and meanwhile the handlers of Watching
 * fill in the figures read here.
 */
#include "bench/support/ServerStop.h"

#include <algorithm>

#include "app/Support/SoundRecorder.h"
#include "bench/support/EventLoop.h"
#include "bench/support/HeardSound.h"
#include "bench/support/SoundServer.h"

namespace tarvi::bench {

ServerStop::ServerStop(Watching& watching, double place, Kind kind) : watching_(watching) {
    const bool suspended = kind == Kind::suspended;
    watching.restAt(place);
    watching.transport().playPause();
    runFor(2000);
    stoppedAt_ = secondsSince(watching.watch);
    timeWhenStopped_ = watching.player().currentTime();
    stillFrom_ = watching.painted.size();
    // The sampler only raises this figure, so stands from before the stop have to be cleared here.
    watching.longestStill = 0;
    // When the command fails, happened() stays false and playsAgainAt stays 0.
    if (!soundServer(suspended ? "--suspend" : "--freeze")) return;
    runFor(5000);
    // Taken before the command runs, so the time the command needs counts towards how soon sound
    // is heard.
    playsAgainAt = steadyNow();
    happened_ = soundServer(suspended ? "--resume" : "--thaw");
}

void ServerStop::playOn() {
    paintedAfter = watching_.painted.size();
    timeAfter = watching_.player().currentTime();
    runFor(2000);
    // Read before the last 3 s of play, which therefore do not count.
    clockStill = watching_.longestStill;
    // Wall time less player time since the stop: 8 s in which the player's clock moved 3 s make 5
    // s lost.
    lost = secondsSince(watching_.watch) - stoppedAt_ - (watching_.player().currentTime() - timeWhenStopped_);
    double lastPainted = stoppedAt_;
    for (std::size_t i = stillFrom_; i < watching_.painted.size(); ++i) {
        pictureStill = std::max(pictureStill, watching_.painted[i].at - lastPainted);
        lastPainted = watching_.painted[i].at;
    }
    // The stretch after the last picture counts too; if nothing was painted since the stop, it is
    // the whole span.
    pictureStill = std::max(pictureStill, secondsSince(watching_.watch) - lastPainted);
    runFor(3000);
    watching_.transport().pause();
    runFor(300);
}

void ServerStopFigures::add(const ServerStop& stop, std::optional<double> heardAt,
                            const std::vector<double>& offsets) {
    pictureStill = std::max(pictureStill, stop.pictureStill);
    clockStill = std::max(clockStill, stop.clockStill);
    lost = std::max(lost, stop.lost);
    if (heardAt) {
        ++heardAgain;
        // Stays 0 when no stop was heard again, so it means something only beside heardAgain.
        heardAgainMax = std::max(heardAgainMax, *heardAt - stop.playsAgainAt);
    }
    offsetsMs.insert(offsetsMs.end(), offsets.begin(), offsets.end());
}

void ServerStopFigures::report(benchmark::State& state) const {
    state.counters["pictureStillMs"] = pictureStill * 1000;
    state.counters["clockStillMs"] = clockStill * 1000;
    state.counters["lostMs"] = lost * 1000;
    state.counters["heardAgain"] = heardAgain;
    state.counters["heardAgainMaxMs"] = heardAgainMax * 1000;
    reportBeeps(state, offsetsMs);
}

}  // namespace tarvi::bench
