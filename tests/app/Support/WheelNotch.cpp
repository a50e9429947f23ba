/*
 * Builds one Qt wheel event and hands it to the application marked as spontaneous.
 */
#include "app/Support/WheelNotch.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace tarvi {

void turnTheWheelOver(QWidget& control) {
    const QPointF middle = QRectF(control.rect()).center();
    // Angles count in eighths of a degree: -120 is 15 degrees.
    QWheelEvent notch(middle, control.mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&notch);
    qApp->notify(&control, &notch);
}

}  // namespace tarvi
