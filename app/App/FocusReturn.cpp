#include "app/App/FocusReturn.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QWindow>

#include "app/Window/Controls/WindowOrder.h"

namespace tarvi {

namespace {

QWidget* firstShown(const std::vector<QPointer<QWidget>>& windows) {
    for (const QPointer<QWidget>& each : windows)
        if (each && each->isVisible()) return each;
    return nullptr;
}

void activate(QWidget& window) {
    window.raise();
    window.activateWindow();
}

}  // namespace

FocusReturn::FocusReturn(QObject* parent) : QObject(parent) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FocusReturn::follow);
}

FocusReturn::Departure FocusReturn::departure() const {
    Departure gone{.window = current_, .before = previous_};
    // A question over a sheet over a project window: each stands over the window of its parent.
    for (QWidget* window = current_; window && window->parentWidget();) {
        window = window->parentWidget()->window();
        gone.stoodOver.emplace_back(window);
    }
    for (QWidget* each : WindowOrder::visible()) gone.shown.emplace_back(each);
    return gone;
}

void FocusReturn::follow() {
    QWidget* active = QApplication::activeWindow();
    if (!active) {
        // Still shown, it lost the keys to another application: they are not ours to take back.
        if (current_ && current_->isVisible())
            held_ = false;
        else
            giveBack(departure());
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
        // Once the window manager has done what it does when a window goes.
        QMetaObject::invokeMethod(this, [this, gone = departure()] { giveBack(gone); }, Qt::QueuedConnection);
    return false;
}

void FocusReturn::giveBack(const Departure& gone) {
    if (!held_ || (gone.window && gone.window->isVisible())) return;
    QWidget* active = QApplication::activeWindow();
    const bool cameUp = active && active->isVisible() &&
                        std::ranges::find(gone.shown, active, &QPointer<QWidget>::data) == gone.shown.end();
    if (cameUp) return;
    QWidget* next = firstShown(gone.stoodOver);
    if (!next) {
        // Another window of ours has the keys.
        if (active && active->isVisible()) return;
        next = gone.before && gone.before->isVisible() ? gone.before.data() : nullptr;
        if (const std::vector<QWidget*> shown = WindowOrder::visible(); !next && !shown.empty()) next = shown.back();
    }
    held_ = false;
    if (next && next != active) activate(*next);
}

}  // namespace tarvi
