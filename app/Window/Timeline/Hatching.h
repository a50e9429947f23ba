#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace tarvi {

// Diagonal stripes standing in for the footage of a cut whose file cannot be found: four-sided
// stripes 4 points wide along the horizontal, rising at 45 degrees from bottom left to top right,
// every 12 points from x = −height, so that they cover the whole rectangle.
struct Hatching {
    static constexpr double spacing = 12;
    static constexpr double stripe = 4;

    // The stripes of a rectangle, in its own coordinates (origin at its top left).
    static QPainterPath path(const QRectF& rect);
    // Fills with `colour` the stripes of the rectangle (track coordinates) that meet the x range
    // from `from` to `to`, cut off at the rectangle's sides; allocates nothing.
    static void paint(QPainter& painter, const QRectF& rect, double from, double to, const QColor& colour);
};

}  // namespace tarvi
