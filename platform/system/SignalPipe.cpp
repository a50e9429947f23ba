#include "platform/system/SignalPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tarvi {

namespace {

constexpr char kSignalled = 1;
constexpr char kWoken = 0;

// The write end of the live SignalPipe, for the handler.
volatile std::sig_atomic_t writeFd = -1;

// Only what is safe in a signal handler: one write to the pipe, errno kept as it was.
void onSignal(int) {
    const int saved = errno;
    [[maybe_unused]] const auto ignored = ::write(writeFd, &kSignalled, 1);
    errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(std::initializer_list<int> caught) {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    read_ = FileDescriptor(ends[0]);
    write_ = FileDescriptor(ends[1]);
    writeFd = write_.get();
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : caught) {
        struct sigaction before {};
        if (::sigaction(number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        if (::sigaction(number, &action, &before) == 0) replaced_.emplace_back(number, before);
    }
}

SignalPipe::~SignalPipe() {
    for (const auto& [number, before] : replaced_) ::sigaction(number, &before, nullptr);
    if (read_.valid()) writeFd = -1;
}

void SignalPipe::wake() const { [[maybe_unused]] const auto ignored = ::write(write_.get(), &kWoken, 1); }

bool SignalPipe::drain() const {
    bool signalled = false;
    char byte = kWoken;
    while (::read(read_.get(), &byte, 1) == 1) signalled = signalled || byte == kSignalled;
    return signalled;
}

}  // namespace tarvi
