/*
 * Offers a wheel event to a receiver and then to each parent in turn, until one accepts it or the
 * climb has to end.
 */
#include "app/Window/Controls/PassedWheel.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

namespace tarvi {

bool passWheel(QObject* receiver, const QWheelEvent& wheel, QPointF position, QPoint pixelDelta, QPoint angleDelta) {
    while (receiver) {
        QWheelEvent passed(position, wheel.globalPosition(), pixelDelta, angleDelta, wheel.buttons(), wheel.modifiers(),
                           wheel.phase(), wheel.inverted(), wheel.source(), wheel.pointingDevice());
        passed.setTimestamp(wheel.timestamp());
        QCoreApplication::sendEvent(receiver, &passed);
        if (passed.isAccepted()) return true;
        const auto* widget = qobject_cast<QWidget*>(receiver);
        // Tested after sending, so a window or a widget that stops propagation still gets its own
        // chance first.
        if (!widget || widget->isWindow() || widget->testAttribute(Qt::WA_NoMousePropagation)) return false;
        // For a child at (10, 5), the position (3, 4) becomes (13, 9).
        position = widget->mapToParent(position);
        receiver = widget->parentWidget();
    }
    return false;
}

}  // namespace tarvi
