#include "app/Window/Timeline/Hatching.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QPainter>

#include "app/Window/Timeline/TimelineStyle.h"

namespace tarvi {

namespace {

// The stripe that starts at x (its bottom-left corner), for a rectangle of height h at the origin.
std::array<QPointF, 4> stripeAt(double x, double h) {
    return {QPointF(x, h), QPointF(x + h, 0), QPointF(x + h + Hatching::stripe, 0), QPointF(x + Hatching::stripe, h)};
}

// The x of the first stripe that reaches past `from`, on the rectangle's grid of stripes.
double firstStripe(double from, double h) {
    const double reach = h + Hatching::stripe;  // a stripe spans this much of the horizontal
    const double first = -h;
    return first + std::max(0.0, std::floor((from - reach - first) / Hatching::spacing)) * Hatching::spacing;
}

// Cuts a convex polygon to left ≤ x ≤ right; at most two more corners than it had.
int clipped(const QPointF* in, int count, double left, double right, QPointF* out) {
    std::array<QPointF, 8> middle;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const QPointF& a = in[i];
        const QPointF& b = in[(i + 1) % count];
        if (a.x() >= left) middle[kept++] = a;
        if ((a.x() < left) != (b.x() < left))
            middle[kept++] = QPointF(left, a.y() + (b.y() - a.y()) * (left - a.x()) / (b.x() - a.x()));
    }
    int done = 0;
    for (int i = 0; i < kept; ++i) {
        const QPointF& a = middle[i];
        const QPointF& b = middle[(i + 1) % kept];
        if (a.x() <= right) out[done++] = a;
        if ((a.x() > right) != (b.x() > right))
            out[done++] = QPointF(right, a.y() + (b.y() - a.y()) * (right - a.x()) / (b.x() - a.x()));
    }
    return done;
}

}  // namespace

QPainterPath Hatching::path(const QRectF& rect) {
    QPainterPath stripes;
    const double h = rect.height();
    if (!std::isfinite(rect.width()) || !std::isfinite(h)) return stripes;
    for (double x = -h; x < rect.width(); x += spacing) {
        const auto corners = stripeAt(x, h);
        stripes.moveTo(corners[0]);
        for (std::size_t i = 1; i < corners.size(); ++i) stripes.lineTo(corners[i]);
        stripes.closeSubpath();
    }
    return stripes;
}

void Hatching::paint(QPainter& painter, const QRectF& rect, double from, double to, const QColor& colour) {
    const double h = rect.height();
    const double left = std::max(from, rect.left()) - rect.left();
    const double right = std::min(to, rect.right()) - rect.left();
    if (!(right > left) || !(h > 0) || !std::isfinite(left) || !std::isfinite(right)) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(TimelineStyle::brush(colour));
    std::array<QPointF, 8> shape;
    for (double x = firstStripe(left, h); x < right; x += spacing) {
        auto corners = stripeAt(x, h);
        const int count = clipped(corners.data(), 4, left, right, shape.data());
        for (int i = 0; i < count; ++i) shape[static_cast<std::size_t>(i)] += QPointF(rect.left(), rect.top());
        if (count >= 3) painter.drawConvexPolygon(shape.data(), count);
    }
}

}  // namespace tarvi
