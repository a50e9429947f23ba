#pragma once

#include <functional>

#include <QCoro/QCoroTask>

namespace tarvi::bench {

// Runs the task to its end, then the event loop until `done` holds (a job it queued has ended),
// with a 1 ms probe timer ticking; the widest gap between the probe's turns, in milliseconds: the
// longest the main loop was kept from its events.
double longestStall(QCoro::Task<> task, const std::function<bool()>& done = [] { return true; });

}  // namespace tarvi::bench
