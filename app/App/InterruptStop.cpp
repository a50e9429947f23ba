#include "app/App/InterruptStop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace tarvi {

namespace {

constexpr int watched[] = {SIGINT, SIGTERM};

// The write end of the live InterruptStop's pipe, for the signal handler.
volatile std::sig_atomic_t wakeFd = -1;
struct sigaction previous[std::size(watched)];

// Only what is safe in a signal handler: one write to the pipe.
void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto ignored = ::write(wakeFd, &byte, 1);
    errno = saved;
}

}  // namespace

InterruptStop::InterruptStop() {
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    wakeFd = wake_[1];
    watcher_ = std::jthread([this](std::stop_token finished) {
        // Finishing closes nothing; it writes to the pipe as a signal would, and is told apart
        // by the finished token.
        std::stop_callback wakeUp(finished, [this] {
            const char byte = 0;
            [[maybe_unused]] const auto ignored = ::write(wake_[1], &byte, 1);
        });
        pollfd wait{.fd = wake_[0], .events = POLLIN, .revents = 0};
        while (!finished.stop_requested()) {
            if (::poll(&wait, 1, -1) < 0 && errno != EINTR) return;
            char byte = 0;
            while (::read(wake_[0], &byte, 1) == 1) {
                if (byte == 1) stop_.request_stop();
            }
        }
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(watched); ++i) ::sigaction(watched[i], &action, &previous[i]);
}

InterruptStop::~InterruptStop() {
    if (wake_[0] < 0) return;
    for (std::size_t i = 0; i < std::size(watched); ++i) ::sigaction(watched[i], &previous[i], nullptr);
    wakeFd = -1;
    watcher_.request_stop();
    watcher_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
}

}  // namespace tarvi
