#pragma once

#include <QPoint>
#include <QPointF>

class QObject;
class QWheelEvent;

namespace tarvi {

// Sends a copy of `wheel`, at `position` in the receiver's coordinates and with the deltas given,
// to `receiver` and on up its parents until one takes it, stopping at a window or at a widget that
// keeps its mouse events, as the platform's own wheel events are passed on. Qt passes on only the
// platform's events, so an application filter that sends one of its own passes it on through
// this. Whether one of them took it.
bool passWheel(QObject* receiver, const QWheelEvent& wheel, QPointF position, QPoint pixelDelta, QPoint angleDelta);

}  // namespace tarvi
