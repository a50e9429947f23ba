/*
 * Works out overlaps, unions, insets and pixel-aligned bounds of rectangles whose y grows upwards.
 * The infinite rectangle is a finite sentinel, so contains, intersection, united, insetBy and
 * integral test for it before they use its edges as ordinary numbers. Each operation returns a new
 * value and leaves its operands alone.
 */
#include "platform/graphics/Rect.h"

#include <algorithm>
#include <cmath>

namespace tarvi::graphics {
namespace {
// Far beyond any picture, small enough that pixel arithmetic on it stays exact.
constexpr double kFar = 1.0e9;
}  // namespace

Rect Rect::infinite() { return {-kFar, -kFar, 2 * kFar, 2 * kFar}; }

// One side of 2·10⁹ is enough, so a strip endless in one direction counts as infinite in both.
bool Rect::isInfinite() const { return width >= 2 * kFar || height >= 2 * kFar; }

bool Rect::isEmpty() const {
    // Negating the comparison also catches NaN sizes, which a plain `width <= 0` would let
    // through.
    return !(width > 0 && height > 0) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) ||
           !std::isfinite(height);
}

bool Rect::contains(const Rect& other) const {
    if (isInfinite()) return true;
    return !other.isEmpty() && !other.isInfinite() && other.x >= x && other.y >= y && other.maxX() <= maxX() &&
           other.maxY() <= maxY();
}

Rect Rect::intersection(const Rect& other) const {
    if (isInfinite()) return other;
    if (other.isInfinite()) return *this;
    const double left = std::max(x, other.x);
    const double bottom = std::max(y, other.y);
    const double right = std::min(maxX(), other.maxX());
    const double top = std::min(maxY(), other.maxY());
    // Rectangles that only touch count as apart; the result is empty but keeps a position.
    if (right <= left || top <= bottom) return {left, bottom, 0, 0};
    return {left, bottom, right - left, top - bottom};
}

Rect Rect::united(const Rect& other) const {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    if (isInfinite() || other.isInfinite()) return infinite();
    const double left = std::min(x, other.x);
    const double bottom = std::min(y, other.y);
    return {left, bottom, std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - bottom};
}

Rect Rect::insetBy(double dx, double dy) const {
    if (isInfinite()) return *this;
    return {x + dx, y + dy, std::max(0.0, width - 2 * dx), std::max(0.0, height - 2 * dy)};
}

Rect Rect::pulledInto(const Rect& bounds) const {
    const Rect& c = bounds;
    // With bounds from 0 to 100, an area from −10 to −5 becomes 0 to 1. Bounds must be at least 1
    // wide and high, or std::clamp gets its limits reversed.
    const double left = std::clamp(x, c.x, c.maxX() - 1), right = std::clamp(maxX(), c.x + 1, c.maxX());
    const double bottom = std::clamp(y, c.y, c.maxY() - 1), top = std::clamp(maxY(), c.y + 1, c.maxY());
    return {left, bottom, right - left, top - bottom};
}

Rect Rect::integral() const {
    if (isInfinite()) return *this;
    // A hair of tolerance so that coordinates which are whole numbers up to rounding noise
    // do not grow by a pixel.
    constexpr double kSlack = 1e-6;
    // 2.9999999 floors to 3 rather than 2, and an upper edge of 5.0000001 stays at 5.
    const double left = std::floor(x + kSlack);
    const double bottom = std::floor(y + kSlack);
    return {left, bottom, std::ceil(maxX() - kSlack) - left, std::ceil(maxY() - kSlack) - bottom};
}

}  // namespace tarvi::graphics
