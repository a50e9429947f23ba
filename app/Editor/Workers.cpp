#include "app/Editor/Workers.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include <QDeadlineTimer>

#include "platform/system/ProcessEnd.h"
#include "platform/system/Processors.h"

namespace tarvi::Workers {

namespace {

// Many of the jobs mostly wait (on a service's answer, a transcriber's process, the disk), and an
// export or a transcription holds its thread for minutes: a few threads however few the
// processors keep opening a project or drawing a still from queueing behind them.
constexpr int kFewestThreads = 4;

class SizedPool : public QThreadPool {
public:
    SizedPool(int threads, const QString& name) {
        setMaxThreadCount(threads);
        setObjectName(name);
    }
};

// Both pools, each waited for at the end.
std::array<QThreadPool*, 2> pools() { return {&pool(), &givingWayPool()}; }

}  // namespace

QThreadPool& pool() {
    static SizedPool workers(std::max(Processors::usable(), kFewestThreads), QStringLiteral("Tarvi workers"));
    return workers;
}

QThreadPool& givingWayPool() {
    // Pictures for later leave a processor to the rest of the program.
    static SizedPool workers(std::max(Processors::usable() - 1, 1), QStringLiteral("Tarvi stills"));
    return workers;
}

void waitForDone() {
    for (QThreadPool* each : pools()) each->waitForDone();
}

FinishedAtEnd::~FinishedAtEnd() {
    ProcessEnd::begin();
    waitForDone();
}

void endWithin(int status, std::chrono::milliseconds wait) {
    ProcessEnd::begin();
    const QDeadlineTimer deadline(wait);
    bool done = true;
    for (QThreadPool* each : pools())
        done = each->waitForDone(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0))) && done;
    if (done) return;
    // Nothing of the person's is left unwritten: only jobs that could not stop are cut short.
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace tarvi::Workers
