/*
 * Watches the signal pipe's read end with a socket notifier, so quit_ runs from the event loop
 * when drain() returns true.
 */
#include "app/App/QuitOnSignals.h"

namespace tarvi {

QuitOnSignals::QuitOnSignals(std::function<void()> quit) : notifier_(QSocketNotifier::Read), quit_(std::move(quit)) {
    if (signals_.readEnd() < 0) return;
    notifier_.setSocket(signals_.readEnd());
    QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] {
        if (signals_.drain()) quit_();
    });
    notifier_.setEnabled(true);
}

}  // namespace tarvi
