#pragma once

#include <stop_token>
#include <thread>

#include "platform/system/SignalPipe.h"

namespace tarvi {

// Turns Ctrl-C (SIGINT), SIGTERM and SIGHUP (the terminal closing) into a stop request for as
// long as it lives, so that a command line job that writes can cancel cleanly (and remove its
// partial files) instead of dying mid-write. A signal ignored when it is made (SIGHUP under
// `nohup`) stays ignored, and the signals' previous handling is restored when it ends. One at a
// time per process; make it on the thread that runs the job, which then watches token() or
// calls throwIfStopped() between its steps.
class InterruptStop {
public:
    InterruptStop();
    InterruptStop(const InterruptStop&) = delete;
    InterruptStop& operator=(const InterruptStop&) = delete;

    std::stop_token token() const { return stop_.get_token(); }
    // Throws Cancelled once a signal has come.
    void throwIfStopped() const;

private:
    std::stop_source stop_;
    SignalPipe signals_{SIGINT, SIGTERM, SIGHUP};
    // Last, so that it is stopped and joined before the pipe goes.
    std::jthread watcher_;
};

}  // namespace tarvi
