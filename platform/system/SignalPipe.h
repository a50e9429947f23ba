#pragma once

#include <csignal>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/system/FileDescriptor.h"

namespace tarvi {

// Catches the signals for as long as it lives and turns each into a byte on a pipe, so that they
// are handled outside the signal handler, which only writes that byte. Whoever owns it waits on
// readEnd() (poll, a socket notifier) and then drains it. The signals' previous handling comes
// back when it goes. A signal ignored when it is made (a `nohup` start ignores SIGHUP, a
// background job of a shell SIGINT) stays ignored. One at a time per process.
class SignalPipe {
public:
    explicit SignalPipe(std::initializer_list<int> caught);
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;
    ~SignalPipe();

    // The end to wait on; -1 when no pipe could be made (the signals are then left as they were).
    int readEnd() const { return read_.get(); }
    // Makes readEnd() readable without a signal, to wake whoever waits on it.
    void wake() const;
    // Reads what is waiting, without blocking; whether a signal was among it.
    bool drain() const;

private:
    FileDescriptor read_;
    FileDescriptor write_;
    // Each signal caught, with its handling before.
    std::vector<std::pair<int, struct sigaction>> replaced_;
};

}  // namespace tarvi
