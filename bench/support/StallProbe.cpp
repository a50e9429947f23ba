#include "bench/support/StallProbe.h"

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace tarvi::bench {

double longestStall(QCoro::Task<> task, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed();
    qint64 widest = 0;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        widest = std::max(widest, now - last);
        last = now;
    });
    probe.start();
    QCoro::waitFor(std::move(task));
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    widest = std::max(widest, clock.elapsed() - last);
    return static_cast<double>(widest);
}

}  // namespace tarvi::bench
