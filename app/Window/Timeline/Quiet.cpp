/*
 * Dims the given stretches of a cut by filling the part of each that lies both in the body and in
 * the visible range.
 */
#include "app/Window/Timeline/Quiet.h"

#include <algorithm>

#include <QPainter>

namespace tarvi {

namespace {

const QColor veil(0, 0, 0, 89);  // black at 0.35

}  // namespace

void Quiet::paint(QPainter& painter, const QRectF& body, const std::vector<TimeRange>& stretches, const Cut& cut,
                  double scale, double from, double to) {
    const double left = std::max(from, body.left());
    const double right = std::min(to, body.right());
    for (const TimeRange& stretch : stretches) {
        // With a cut starting at 10 s and 50 points a second, a stretch from 12 s begins 100
        // points into the body.
        const double x = body.left() + (stretch.lower - cut.start) * scale;
        const double width = std::max((stretch.upper - stretch.lower) * scale, 1.0);
        const double shownLeft = std::max(x, left);
        const double shownRight = std::min(x + width, right);
        if (shownRight > shownLeft) painter.fillRect(QRectF(shownLeft, body.top(), shownRight - shownLeft, body.height()), veil);
    }
}

}  // namespace tarvi
