#include "app/Window/Timeline/ToastTimer.h"

#include <algorithm>
#include <utility>

#include <QTextBoundaryFinder>

#include "app/Editor/Editor.h"

namespace tarvi {

ToastTimer::ToastTimer(Editor& editor, Clock& clock) : editor_(editor), clock_(clock) {}

qsizetype ToastTimer::characters(const QString& text) {
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (boundaries.toNextBoundary() > 0) ++count;
    return count;
}

double ToastTimer::seconds(const QString& text) {
    return std::max(static_cast<double>(characters(text)) / charactersPerSecond, shortest);
}

void ToastTimer::follow() {
    const std::optional<QString>& toast = editor_.toast();
    if (!toast) {
        // Cleared by someone else: nothing is left to time.
        timer_.cancel();
        timing_.reset();
        return;
    }
    if (toast == timing_) return;
    // The older text's wait ends here; it finds a different text and leaves it.
    timer_.cancel();
    timing_ = *toast;
    timer_ = clock_.after(seconds(*toast), [this] { end(); });
}

void ToastTimer::stop() {
    if (!timer_.pending()) return;
    timer_.cancel();
    end();
}

void ToastTimer::end() {
    const std::optional<QString> timed = std::exchange(timing_, std::nullopt);
    if (timed && editor_.toast() == timed) editor_.setToast(std::nullopt);
}

}  // namespace tarvi
