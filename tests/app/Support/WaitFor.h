#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tarvi {

// Lets worker threads report back through the event loop until `done` holds; false after
// `milliseconds`, which is generous so that a busy machine slows a test down instead of failing
// it.
template <typename Done>
bool waitFor(Done done, int milliseconds = 20000) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

}  // namespace tarvi
