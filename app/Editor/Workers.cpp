#include "app/Editor/Workers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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
    SizedPool() {
        setMaxThreadCount(std::max(Processors::usable(), kFewestThreads));
        setObjectName(QStringLiteral("Tarvi workers"));
    }
};

}  // namespace

QThreadPool& pool() {
    static SizedPool workers;
    return workers;
}

FinishedAtEnd::~FinishedAtEnd() {
    ProcessEnd::begin();
    pool().waitForDone();
}

void endWithin(int status, std::chrono::milliseconds wait) {
    ProcessEnd::begin();
    if (pool().waitForDone(static_cast<int>(wait.count()))) return;
    // Nothing of the person's is left unwritten: only jobs that could not stop are cut short.
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace tarvi::Workers
