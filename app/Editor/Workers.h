#pragma once

#include <chrono>
#include <utility>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace tarvi::Workers {

// The application's own pool for everything it does off the main thread: exports, decoding,
// reading and writing packages, asking services. Never Qt's global pool: Qt's raster painting
// splits large image work into pieces on that pool and waits for them on the main thread, so a
// long job holding its threads (one, on a one-processor machine) would freeze every window.
// Thread-safe; made on first use.
QThreadPool& pool();

// Waits for the pool's jobs when it goes, after telling their reading and copying to stop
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

// The program is ending, its windows closed and their packages written: the pool's reading and
// copying stop (ProcessEnd), and when its jobs have not finished within `wait` (a service that
// does not answer, a disk that hangs) the process ends at once with `status` rather than wait
// on them. Main thread.
void endWithin(int status, std::chrono::milliseconds wait);

// Runs the job on the pool; its future, as QtConcurrent::run gives it.
template <typename Job, typename... Arguments>
auto run(Job&& job, Arguments&&... arguments) {
    return QtConcurrent::run(&pool(), std::forward<Job>(job), std::forward<Arguments>(arguments)...);
}

}  // namespace tarvi::Workers
