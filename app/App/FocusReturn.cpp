#include "app/App/FocusReturn.h"

#include <QApplication>
#include <QWindow>

#include "app/Window/WindowOrder.h"

namespace tarvi {

FocusReturn::FocusReturn(QObject* parent) : QObject(parent) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FocusReturn::follow);
}

void FocusReturn::follow() {
    if (QWidget* active = QApplication::activeWindow()) {
        if (active != current_) {
            previous_ = current_;
            current_ = active;
        }
        held_ = true;
        return;
    }
    // Still shown, the window lost the keys to another application: they are not ours to take.
    // Gone (hidden, or deleted as it closed), it left them to no one.
    if (!held_ || (current_ && current_->isVisible())) return;
    held_ = false;
    QWidget* next = previous_ && previous_->isVisible() ? previous_.data() : nullptr;
    if (!next) {
        const std::vector<QWidget*> shown = WindowOrder::visible();
        if (!shown.empty()) next = shown.back();
    }
    if (next) next->activateWindow();
}

}  // namespace tarvi
