#pragma once

// A play in a real window during which the private sound server stops playing without failing,
// then plays again, as the sound benchmarks time what the picture does meanwhile.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "bench/support/Watching.h"

namespace tarvi::bench {

// From rest at `place`, 2 s into a play the server stops playing for 5 s: frozen (SIGSTOP: it
// answers nothing) or its sink suspended (it answers and plays nothing); then it plays again and
// the play goes on for 5 s. Made on the main thread, which the event loop runs throughout.
class ServerStop {
public:
    enum class Kind { frozen, suspended };

    // Plays to the stop and through it, up to the server's playing again.
    ServerStop(Watching& watching, double place, Kind kind);
    ServerStop(const ServerStop&) = delete;
    ServerStop& operator=(const ServerStop&) = delete;

    // Whether the server stopped playing and played again as asked.
    bool happened() const { return happened_; }
    // Plays on 2 s, measuring the stands below, then 3 s more; pauses and waits 0.3 s more.
    void playOn();

    // When the server was asked to play again, on the steady clock; the player's time and the
    // count of pictures painted as the play went on after it.
    double playsAgainAt = 0;
    double timeAfter = 0;
    std::size_t paintedAfter = 0;
    // From the stop to 2 s after the server played again: the longest the painted picture stood
    // still and the player's clock read every 2 ms, and how far that clock fell behind the wall
    // clock, in seconds.
    double pictureStill = 0;
    double clockStill = 0;
    double lost = 0;

private:
    Watching& watching_;
    bool happened_ = false;
    double stoppedAt_ = 0;
    double timeWhenStopped_ = 0;
    std::size_t stillFrom_ = 0;
};

// The figures of the stops in one session, at worst: those of ServerStop, whether and how soon
// after the server played again a sound was heard, and the beeps heard beside their pictures.
struct ServerStopFigures {
    // Adds a stop played on, the first sound heard after it (on the steady clock, none when none
    // was) and the offsets of the beeps after it from their pictures (ms, positive: the sound late).
    void add(const ServerStop& stop, std::optional<double> heardAt, const std::vector<double>& offsetsMs);
    // As counters: pictureStillMs, clockStillMs, lostMs, heardAgain (how many stops were),
    // heardAgainMaxMs, and the beeps as reportBeeps gives them.
    void report(benchmark::State& state) const;

    double pictureStill = 0;
    double clockStill = 0;
    double lost = 0;
    int heardAgain = 0;
    double heardAgainMax = 0;
    std::vector<double> offsetsMs;
};

}  // namespace tarvi::bench
