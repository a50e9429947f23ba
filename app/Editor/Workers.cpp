#include "app/Editor/Workers.h"

#include <algorithm>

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

}  // namespace tarvi::Workers
