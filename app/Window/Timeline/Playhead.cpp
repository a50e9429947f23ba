/*
 * Works out and draws the playhead around its centre x: first the head, then the line from the
 * head's point down.
 */
#include "app/Window/Timeline/Playhead.h"

#include <array>

#include <QPainter>

#include "app/Window/Theme.h"
#include "app/Window/Timeline/TimelineStyle.h"

namespace tarvi {

QRectF Playhead::bounds(double x, double bottom) { return {x - width / 2, 0, width, bottom}; }

void Playhead::paint(QPainter& painter, double x, double bottom) {
    const double left = x - width / 2;
    // Clockwise from the top left: the sides drop 7 points, then run in to the point at y = 18. At
    // x = 100 the head spans 94.5 to 105.5.
    const std::array<QPointF, 5> head{QPointF(left, headTop), QPointF(left + width, headTop),
                                      QPointF(left + width, headTop + 7), QPointF(x, headTop + headHeight),
                                      QPointF(left, headTop + 7)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(TimelineStyle::brush(Theme::playhead()));
    painter.drawConvexPolygon(head.data(), static_cast<int>(head.size()));
    const double top = headTop + headHeight;
    if (bottom > top) painter.fillRect(QRectF(x - lineWidth / 2, top, lineWidth, bottom - top), Theme::playhead());
}

}  // namespace tarvi
