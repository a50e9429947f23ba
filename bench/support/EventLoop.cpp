#include "bench/support/EventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tarvi::bench {

bool runUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > milliseconds) return false;
        // Blocks until something happens: the players' pumps and reports come many times a second.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void runFor(int milliseconds) {
    runUntil([] { return false; }, milliseconds);
}

}  // namespace tarvi::bench
