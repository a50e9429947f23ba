#include "app/App/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

#include "app/Window/Controls/WindowOrder.h"

namespace tarvi {

FocusReturn::FocusReturn(QObject* parent) : QObject(parent) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FocusReturn::follow);
}

void FocusReturn::follow() {
    QWidget* active = QApplication::activeWindow();
    if (!active) {
        giveBack();
        return;
    }
    if (active != current_) {
        previous_ = current_;
        current_ = active;
        // Not every platform tells that the active window lost the keys when it is hidden.
        active->installEventFilter(this);
    }
    held_ = true;
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == current_)
        QMetaObject::invokeMethod(this, &FocusReturn::giveBack, Qt::QueuedConnection);
    return false;
}

void FocusReturn::giveBack() {
    // Another window of ours has the keys, or the one that had them is still shown and lost them
    // to another application: they are not ours to take.
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return;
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
