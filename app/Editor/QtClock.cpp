#include "app/Editor/QtClock.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace tarvi {

QtClock::QtClock() { elapsed_.start(); }

QtClock& QtClock::shared() {
    static QtClock clock;
    return clock;
}

double QtClock::now() const { return static_cast<double>(elapsed_.nsecsElapsed()) / 1e9; }

void QtClock::schedule(double seconds, std::function<void()> fire) {
    // A day bounds the wait so that the conversion to milliseconds cannot overflow.
    constexpr double longest = 86400.0;
    const double wait = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, longest);
    const auto milliseconds = static_cast<int>(std::lround(wait * 1000.0));
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &context_, std::move(fire));
}

}  // namespace tarvi
