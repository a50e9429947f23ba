/*
 * Builds, combines and inverts affine maps, and maps rectangles by their corners.
 */
#include "platform/graphics/Affine.h"

#include <algorithm>
#include <cmath>

namespace tarvi::graphics {

Affine Affine::rotation(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

// Order matters: translation(5, 0).after(scale(2, 2)) takes x = 1 to 7, the reverse order to 12.
Affine Affine::after(const Affine& first) const {
    return {a * first.a + c * first.b,        b * first.a + d * first.b,        a * first.c + c * first.d,
            b * first.c + d * first.d,        a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
}

bool Affine::invertible() const {
    const double determinant = a * d - b * c;
    // A NaN determinant passes the != 0 test, so finiteness is checked too; tx and ty don't enter
    // the determinant.
    return determinant != 0 && std::isfinite(determinant) && std::isfinite(tx) && std::isfinite(ty);
}

// Divides without checking, so call invertible() first. The move is undone through the inverted
// factors: scale 2 with tx 6 gives 0.5 and −3.
Affine Affine::inverted() const {
    const double determinant = a * d - b * c;
    const double ia = d / determinant, ib = -b / determinant, ic = -c / determinant, id = a / determinant;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Affine::apply(const Rect& r) const {
    if (r.isInfinite()) return r;
    const Point corners[] = {apply(Point{r.x, r.y}), apply(Point{r.maxX(), r.y}), apply(Point{r.x, r.maxY()}),
                             apply(Point{r.maxX(), r.maxY()})};
    // A flip or turn can make any corner the extreme one, so all four are compared.
    double left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    return {left, bottom, right - left, top - bottom};
}

}  // namespace tarvi::graphics
