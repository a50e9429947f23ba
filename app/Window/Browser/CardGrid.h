#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include <QRectF>

namespace tarvi {

// Where the cards of a browser grid go: adaptive columns 150 to 220 pixels wide and 8 apart, as
// many as fit the width, rows 10 apart, the columns centred when they cannot grow any wider.
// Every card has the same height: its 16:9 still, 3 pixels, then its caption row. Frames are
// relative to the grid's top-left corner.
class CardGrid {
public:
    static constexpr double minimumWidth = 150;
    static constexpr double maximumWidth = 220;
    static constexpr double columnGap = 8;
    static constexpr double rowGap = 10;
    static constexpr double captionGap = 3;

    CardGrid() = default;
    // `count` cards over `width` (at least one column, however narrow).
    CardGrid(double width, std::size_t count, double captionHeight);

    std::size_t count() const { return count_; }
    std::size_t columns() const { return columns_; }
    double cardWidth() const { return cardWidth_; }
    double cardHeight() const { return cardHeight_; }
    double stillHeight() const { return cardWidth_ * 9 / 16; }
    double height() const;

    QRectF frame(std::size_t index) const;
    // The still at the top of a card's frame.
    static QRectF still(const QRectF& frame) { return {frame.x(), frame.y(), frame.width(), frame.width() * 9 / 16}; }
    // The card under the point, if any.
    std::optional<std::size_t> at(const QPointF& point) const;
    // The cards, first and past-the-last, of the rows that meet the band from `top` to `bottom`.
    std::pair<std::size_t, std::size_t> rows(double top, double bottom) const;

private:
    std::size_t count_ = 0;
    std::size_t columns_ = 1;
    double left_ = 0;
    double cardWidth_ = minimumWidth;
    double cardHeight_ = 0;
};

}  // namespace tarvi
