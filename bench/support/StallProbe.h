#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

#include <QCoro/QCoroTask>

namespace tarvi::bench {

// The widest gap between two turns of a 1 ms probe timer on the main loop: how long the loop was
// kept from its events. On a loaded machine the wall-clock gap also holds the time other processes
// had the core; the main thread's own CPU time over a gap does not.
struct Stall {
    double wallMs = 0;
    double cpuMs = 0;

    // Keeps the wider of each.
    void widen(const Stall& other) {
        wallMs = std::max(wallMs, other.wallMs);
        cpuMs = std::max(cpuMs, other.cpuMs);
    }
    void report(benchmark::State& state) const {
        state.counters["longest_stall_ms"] = wallMs;
        state.counters["longest_stall_cpu_ms"] = cpuMs;
    }
};

// Runs the task to its end, then the event loop until `done` holds (a job it queued has ended),
// with the probe ticking; the widest gaps seen, wall-clock and CPU, each on its own.
Stall longestStall(QCoro::Task<> task, const std::function<bool()>& done = [] { return true; });

}  // namespace tarvi::bench
