/*
 * Finds the longest time the event loop was kept from its events, from the gaps between ticks of a
 * short timer. Each tick compares the wall clock and the calling thread's CPU clock with the tick
 * before, so the call belongs on the thread whose loop is measured.
 */
#include "bench/support/StallProbe.h"

#include <algorithm>
#include <ctime>

#include <QCoreApplication>
#include <QTimer>

namespace tarvi::bench {

namespace {

double milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

Stall longestStall(QCoro::Task<> task, const std::function<bool()>& done) {
    Stall widest;
    double lastWall = milliseconds(CLOCK_MONOTONIC);
    double lastCpu = milliseconds(CLOCK_THREAD_CPUTIME_ID);
    const auto tick = [&] {
        const double wall = milliseconds(CLOCK_MONOTONIC);
        const double cpu = milliseconds(CLOCK_THREAD_CPUTIME_ID);
        widest.wallMs = std::max(widest.wallMs, wall - lastWall);
        widest.cpuMs = std::max(widest.cpuMs, cpu - lastCpu);
        lastWall = wall;
        lastCpu = cpu;
    };
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, tick);
    probe.start();
    // Waits by turning the event loop, so the probe ticks while the task runs.
    QCoro::waitFor(std::move(task));
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // Closes the last gap, so a stall just before the end counts even if the timer never fired
    // after it.
    tick();
    return widest;
}

}  // namespace tarvi::bench
