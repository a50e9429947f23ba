#include "app/Window/Timeline/WheelTurner.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QWheelEvent>

#include "app/Window/Controls/PassedWheel.h"

namespace tarvi {

namespace {

// The vertical amount moved to the horizontal axis; the horizontal one it had is dropped.
QPoint sideways(QPoint delta) { return {delta.y(), 0}; }

}  // namespace

WheelTurner::WheelTurner(QObject* parent) : QObject(parent) {}

WheelTurner::~WheelTurner() { stop(); }

void WheelTurner::start() {
    if (started_ || !QCoreApplication::instance()) return;
    QCoreApplication::instance()->installEventFilter(this);
    started_ = true;
}

void WheelTurner::stop() {
    if (started_ && QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    started_ = false;
}

bool WheelTurner::eventFilter(QObject* watched, QEvent* event) {
    if (!over_ || event->type() != QEvent::Wheel) return false;
    // The platform's wheel reaches the window first, and the window hands it on to the widget
    // under the pointer, which passes it up to the panes that scroll. A copy sent to the window
    // from here would reach that widget as one of ours, passed up to nothing: the wheel is turned
    // where the widget receives it.
    if (!watched->isWidgetType()) return false;
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // Precise deltas when the device gives them, else the wheel's angle.
    const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() : wheel->pixelDelta();
    if (std::abs(delta.x()) >= std::abs(delta.y())) return false;
    // An event sent from here is not the platform's own, so Qt does not pass it on to the
    // parents when the receiver leaves it: it is passed on here, as the platform's would be.
    passWheel(watched, *wheel, wheel->position(), sideways(wheel->pixelDelta()), sideways(wheel->angleDelta()));
    // The original goes no further.
    event->accept();
    return true;
}

}  // namespace tarvi
