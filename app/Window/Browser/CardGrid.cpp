/*
 * Turns a width and a number of cards into card rectangles, and points or vertical bands back into
 * card indices. The constructor settles the columns, card size and left offset once; frame(), at()
 * and rows() all work from these, so they agree as long as they use the same pitch, a card's size
 * plus its gap.
 */
#include "app/Window/Browser/CardGrid.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvi {

namespace {

// A count of rows or columns from a length; 0 for anything that is not a finite positive number.
std::size_t wholeCount(double value) {
    // Written as a negation so that NaN is caught too; the upper limit keeps the cast in range.
    if (!(value > 0) || value > 1e9) return 0;
    return static_cast<std::size_t>(std::floor(value));
}

}  // namespace

CardGrid::CardGrid(double width, std::size_t count, double captionHeight) : count_(count) {
    const double room = std::isfinite(width) ? std::max(width, 1.0) : minimumWidth;
    // The last column needs no gap after it, so one gap is added to the room: 500 gives 508 / 158,
    // so 3 columns.
    columns_ = std::max<std::size_t>(1, wholeCount((room + columnGap) / (minimumWidth + columnGap)));
    const auto gaps = static_cast<double>(columns_ - 1) * columnGap;
    cardWidth_ = std::min(maximumWidth, (room - gaps) / static_cast<double>(columns_));
    // Above zero only when cards stop at their maximum: 300 holds one column of 220, set in by 40.
    left_ = std::max(0.0, (room - gaps - cardWidth_ * static_cast<double>(columns_)) / 2);
    cardHeight_ = stillHeight() + captionGap + std::max(0.0, captionHeight);
}

double CardGrid::height() const {
    if (count_ == 0) return 0;
    const auto rows = static_cast<double>((count_ + columns_ - 1) / columns_);
    return rows * cardHeight_ + (rows - 1) * rowGap;
}

QRectF CardGrid::frame(std::size_t index) const {
    const auto column = static_cast<double>(index % columns_);
    const auto row = static_cast<double>(index / columns_);
    return {left_ + column * (cardWidth_ + columnGap), row * (cardHeight_ + rowGap), cardWidth_, cardHeight_};
}

std::optional<std::size_t> CardGrid::at(const QPointF& point) const {
    if (point.x() < left_ || point.y() < 0) return std::nullopt;
    const std::size_t column = wholeCount((point.x() - left_) / (cardWidth_ + columnGap));
    const std::size_t row = wholeCount(point.y() / (cardHeight_ + rowGap));
    const std::size_t index = row * columns_ + column;
    if (column >= columns_ || index >= count_) return std::nullopt;
    // The divisions count a gap as part of the card before it, so points in gaps are turned away
    // here.
    if (!frame(index).contains(point)) return std::nullopt;
    return index;
}

std::pair<std::size_t, std::size_t> CardGrid::rows(double top, double bottom) const {
    const double pitch = cardHeight_ + rowGap;
    if (count_ == 0 || !(bottom >= 0) || !(pitch > 0)) return {0, 0};
    const std::size_t first = wholeCount(top / pitch);
    const std::size_t last = wholeCount(bottom / pitch) + 1;
    return {std::min(count_, first * columns_), std::min(count_, last * columns_)};
}

}  // namespace tarvi
