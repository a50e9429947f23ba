#include "app/App/FocusReturn.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWindow>

#include "app/Window/Controls/KeysHome.h"
#include "app/Window/Controls/WindowOrder.h"

namespace tarvi {

namespace {

QWidget* firstShown(const std::vector<QPointer<QWidget>>& windows) {
    for (const QPointer<QWidget>& each : windows)
        if (each && each->isVisible()) return each;
    return nullptr;
}

// Enough controls to go back past a few that went away, without keeping the whole session's.
constexpr std::size_t kHoldersKept = 32;

// Whether a control can take the keys now.
bool usable(const QWidget* control) { return control && control->isVisible() && control->isEnabled(); }

}  // namespace

FocusReturn::FocusReturn(QObject* parent)
    : FocusReturn(
          [](QWidget& window) {
              window.raise();
              window.activateWindow();
          },
          parent) {}

FocusReturn::FocusReturn(Activate activate, QObject* parent) : QObject(parent), activate_(std::move(activate)) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &FocusReturn::follow);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now) lost();
    });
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
    if (event->type() == QEvent::FocusIn && watched->isWidgetType())
        return arrived(*static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
    return false;
}

bool FocusReturn::arrived(QWidget& control, Qt::FocusReason reason) {
    QWidget* window = control.window();
    const QWidget* last = lastHeldIn(*window);
    // The toolkit's own choices: the next stop after a control that was hidden or disabled as it
    // held the keys, and the first stop of a window activated with no usable control to restore.
    // A control given the keys on purpose while its window was inactive is restored as usual.
    const bool fallen =
        &control != last && !usable(last) &&
        (((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && last) || reason == Qt::ActiveWindowFocusReason);
    if (fallen) {
        if (QWidget* back = returnIn(*window, last); back && back != &control) {
            back->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    std::erase_if(holders_, [&](const Holder& held) { return !held.control || held.control == &control; });
    holders_.push_back({.control = &control, .window = window});
    if (holders_.size() > kHoldersKept) holders_.erase(holders_.begin());
    return false;
}

void FocusReturn::lost() {
    // Once the toolkit has done what it does when the keys leave a control: a window deactivated
    // or another control of it taking them is left alone.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QWidget* window = QApplication::activeWindow();
            if (!window || QApplication::focusWidget() || holders_.empty()) return;
            const Holder& latest = holders_.back();
            // A control still shown let its keys go on purpose (an edit ended by a click elsewhere).
            if (latest.window != window || usable(latest.control)) return;
            if (QWidget* back = returnIn(*window, latest.control)) back->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

QWidget* FocusReturn::returnIn(QWidget& window, const QWidget* fallen) const {
    for (auto held = holders_.rbegin(); held != holders_.rend(); ++held)
        if (held->window == &window && held->control != fallen && usable(held->control)) return held->control;
    const auto* home = dynamic_cast<const KeysHome*>(&window);
    QWidget* place = home ? home->keysHome() : nullptr;
    return usable(place) ? place : nullptr;
}

QWidget* FocusReturn::lastHeldIn(const QWidget& window) const {
    for (auto held = holders_.rbegin(); held != holders_.rend(); ++held)
        if (held->window == &window) return held->control;
    return nullptr;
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
    if (next && next != active) activate_(*next);
}

}  // namespace tarvi
