/*
 * Turns a drag on the grip into height changes for the editor, from the press kept in `pressed_`
 * to the release that clears it.
 */
#include "app/Window/Timeline/ResizeGrip.h"

#include <cmath>

#include <QMouseEvent>

#include "app/Editor/Editor.h"

namespace tarvi {

ResizeGrip::ResizeGrip(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName(QStringLiteral("ResizeGrip"));
    setFixedHeight(gripHeight);
    setCursor(Qt::SizeVerCursor);
    setToolTip(QStringLiteral("Drag to make the timeline taller or shorter"));
}

void ResizeGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = event->globalPosition();
    last_.reset();
}

void ResizeGrip::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return;
    const QPointF moved = event->globalPosition() - *pressed_;
    // The threshold holds only until the first share is passed on, so a started drag can return to
    // its origin.
    if (!last_ && std::hypot(moved.x(), moved.y()) < leastDrag) return;
    const double dy = moved.y();
    // Total drags of 3, 5 and 4 points pass on 3, 2 and −1.
    if (editor_.resizeTimeline) editor_.resizeTimeline(dy - last_.value_or(0));
    last_ = dy;
}

void ResizeGrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_.reset();
    last_.reset();
}

}  // namespace tarvi
