#include "app/App/InterruptStop.h"

#include <poll.h>

#include <cerrno>

#include "platform/system/Cancelled.h"

namespace tarvi {

InterruptStop::InterruptStop() {
    if (signals_.readEnd() < 0) return;
    watcher_ = std::jthread([this](std::stop_token finished) {
        // Finishing wakes the watcher as a signal would, and is told apart by the finished token.
        std::stop_callback wakeUp(finished, [this] { signals_.wake(); });
        pollfd wait{.fd = signals_.readEnd(), .events = POLLIN, .revents = 0};
        while (!finished.stop_requested()) {
            if (::poll(&wait, 1, -1) < 0 && errno != EINTR) return;
            if (signals_.drain()) stop_.request_stop();
        }
    });
}

void InterruptStop::throwIfStopped() const {
    if (stop_.stop_requested()) throw Cancelled();
}

}  // namespace tarvi
