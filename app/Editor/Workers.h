#pragma once

#include <chrono>
#include <utility>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/media/PlaybackFirst.h"

namespace tarvi::Workers {

// The application's own pool for everything it does off the main thread: exports, decoding,
// reading and writing packages, asking services. Never Qt's global pool: Qt's raster painting
// splits large image work into pieces on that pool and waits for them on the main thread, so a
// long job holding its threads (one, on a one-processor machine) would freeze every window.
// Thread-safe; made on first use.
QThreadPool& pool();

// The pool for pictures made to be looked at later (the strips' stills), whose decoding gives way
// to play (PlaybackFirst): a pool of its own, so that its jobs waiting on a player never hold the
// threads that saving and opening need. Thread-safe; made on first use.
QThreadPool& givingWayPool();

// Waits until the jobs of both pools are done.
void waitForDone();

// Waits for the pools' jobs when it goes, after telling their reading and copying to stop
// (ProcessEnd). The program keeps one beside its application object, declared after it, so that
// the last jobs finish while the application still exists (as Qt's application object does for
// its own pool).
class FinishedAtEnd {
public:
    FinishedAtEnd() = default;
    FinishedAtEnd(const FinishedAtEnd&) = delete;
    FinishedAtEnd& operator=(const FinishedAtEnd&) = delete;
    ~FinishedAtEnd();
};

// The program is ending, its windows closed and their packages written: the pools' reading and
// copying stop (ProcessEnd), and when its jobs have not finished within `wait` (a service that
// does not answer, a disk that hangs) the process ends at once with `status` rather than wait
// on them. Main thread.
void endWithin(int status, std::chrono::milliseconds wait);

// Runs the job on the pool; its future, as QtConcurrent::run gives it.
template <typename Job, typename... Arguments>
auto run(Job&& job, Arguments&&... arguments) {
    return QtConcurrent::run(&pool(), std::forward<Job>(job), std::forward<Arguments>(arguments)...);
}

// Runs the job on the pool that gives way to play, its decoding marked as giving way; its future.
template <typename Job>
auto runGivingWay(Job&& job) {
    return QtConcurrent::run(&givingWayPool(), [job = std::forward<Job>(job)]() mutable {
        const PlaybackFirst::GivingWay forLater;
        return job();
    });
}

}  // namespace tarvi::Workers
