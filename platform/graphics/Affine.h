#pragma once

#include "platform/graphics/Rect.h"

namespace tarvi::graphics {

// A 2-D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty (the column-vector convention of
// Cairo's and the original platform's matrices). Angles are counter-clockwise in a y-up space.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotation(double radians);

    // This map applied after `first`.
    Affine after(const Affine& first) const;
    // False for a map that collapses the plane or holds a number that is not finite.
    bool invertible() const;
    Affine inverted() const;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounding box of the mapped rectangle; the infinite rectangle stays infinite.
    Rect apply(const Rect& r) const;

    bool isIdentity() const { return *this == Affine{}; }
    // Keeps rectangles axis-aligned (scales, flips, quarter turns and moves only).
    bool keepsAxes() const { return (b == 0 && c == 0) || (a == 0 && d == 0); }

    bool operator==(const Affine&) const = default;
};

}  // namespace tarvi::graphics
