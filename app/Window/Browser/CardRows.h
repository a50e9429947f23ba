#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "app/Window/Browser/CardGrid.h"

namespace tarvi {

// The cards of a browser page in the order the keys walk them: row after row of a grid, then the
// rows of the grid laid out under it (the next group of sources). Cards are numbered on from one
// grid to the next; frames are in the page's content coordinates.
class CardRows {
public:
    // A step by keys from one card to another.
    enum class Step { left, right, up, down, pageUp, pageDown, first, last };

    // Adds a grid's cards after those already added, its top-left corner at `origin`. `lead` is
    // the room above the grid that belongs to it (its header), brought into sight with its first row.
    void add(const CardGrid& grid, QPointF origin, double lead = 0);

    std::size_t count() const { return count_; }
    QRectF frame(std::size_t card) const;
    // What to bring into sight for a card: its frame, with its grid's lead over its grid's first row.
    QRectF sight(std::size_t card) const;
    // The rows of cards that fit in a height, at least one.
    std::size_t rowsIn(double height) const;

    // The card a step leads to from a card (from none, the first card, or the last for `last`):
    // Left and Right go to the card before or after, across the ends of rows and grids; Up and
    // Down go a row up or down, keeping the column where that row is long enough and ending on
    // its last card where it is shorter; the page steps go `pageRows` rows at a time. Steps stop
    // at the edges. None without cards.
    std::optional<std::size_t> walked(std::optional<std::size_t> from, Step step, std::size_t pageRows) const;

private:
    struct Grid {
        CardGrid grid;
        QPointF origin;
        double lead = 0;
        std::size_t first = 0;
    };
    struct Row {
        std::size_t first = 0;
        std::size_t count = 0;
        std::size_t grid = 0;  // into grids_
    };

    // The row of a card that is one of ours.
    std::size_t rowOf(std::size_t card) const;

    std::vector<Grid> grids_;
    std::vector<Row> rows_;
    std::size_t count_ = 0;
};

}  // namespace tarvi
