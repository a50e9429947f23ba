#pragma once

#include <functional>

#include <QSocketNotifier>

#include "platform/system/SignalPipe.h"

namespace tarvi {

// Turns SIGTERM (a logout, a shutdown, a plain kill), SIGINT (Ctrl-C in the terminal that started
// the editor) and SIGHUP (that terminal closing) into the application's own quit, run on the main
// loop, for as long as it lives: the projects open are remembered and each document closes,
// writing its undo history. A second signal while quitting changes nothing. Main thread only.
class QuitOnSignals {
public:
    explicit QuitOnSignals(std::function<void()> quit);
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

private:
    SignalPipe signals_{SIGTERM, SIGINT, SIGHUP};
    QSocketNotifier notifier_;
    std::function<void()> quit_;
};

}  // namespace tarvi
