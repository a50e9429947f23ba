#pragma once

#include <QElapsedTimer>
#include <QObject>

#include "platform/system/Clock.h"

namespace tarvi {

// The application's clock: a monotonic elapsed timer and Qt's precise single-shot timers, fired
// on the thread that made the clock (the main thread).
class QtClock final : public Clock {
public:
    QtClock();

    // The process's clock for the main thread, made on first use.
    static QtClock& shared();

    double now() const override;

private:
    void schedule(double seconds, std::function<void()> fire) override;

    QObject context_;
    QElapsedTimer elapsed_;
};

}  // namespace tarvi
