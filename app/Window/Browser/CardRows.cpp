/*
 * Strings the cards of several grids into one numbered sequence and finds the card a key step
 * leads to. add() gives each grid the next free numbers and cuts it into rows, so rows_ stays
 * sorted by first card with no holes; rowOf() searches on that basis, and the frames and steps
 * build on rowOf().
 */
#include "app/Window/Browser/CardRows.h"

#include <algorithm>
#include <cmath>

namespace tarvi {

void CardRows::add(const CardGrid& grid, QPointF origin, double lead) {
    // Leaving empty grids out means every row holds at least one card, which the count - 1 in
    // walked() depends on.
    if (grid.count() == 0) return;
    grids_.push_back({grid, origin, lead, count_});
    // Seven cards in three columns, after five cards already added, make rows that start at 5, 8
    // and 11 and hold 3, 3 and 1.
    for (std::size_t first = 0; first < grid.count(); first += grid.columns())
        rows_.push_back({count_ + first, std::min(grid.columns(), grid.count() - first), grids_.size() - 1});
    count_ += grid.count();
}

std::size_t CardRows::rowOf(std::size_t card) const {
    // Finds the first row that starts after the card; the one before it holds the card. The card
    // must be below count_.
    const auto after = std::ranges::upper_bound(rows_, card, {}, &Row::first);
    return static_cast<std::size_t>(after - rows_.begin()) - 1;
}

QRectF CardRows::frame(std::size_t card) const {
    const Grid& grid = grids_[rows_[rowOf(card)].grid];
    return grid.grid.frame(card - grid.first).translated(grid.origin);
}

QRectF CardRows::sight(std::size_t card) const {
    const Row& row = rows_[rowOf(card)];
    const Grid& grid = grids_[row.grid];
    QRectF shown = frame(card);
    if (row.first == grid.first) shown.setTop(shown.top() - std::max(0.0, grid.lead));
    return shown;
}

std::size_t CardRows::rowsIn(double height) const {
    if (grids_.empty()) return 1;
    const double pitch = grids_.front().grid.cardHeight() + CardGrid::rowGap;
    const double rows = pitch > 0 ? std::floor(height / pitch) : 1;
    return static_cast<std::size_t>(std::clamp(std::isfinite(rows) ? rows : 1, 1.0, 1e6));
}

std::optional<std::size_t> CardRows::walked(std::optional<std::size_t> from, Step step, std::size_t pageRows) const {
    if (count_ == 0) return std::nullopt;
    const std::size_t last = count_ - 1;
    if (step == Step::last) return last;
    if (!from || step == Step::first) return 0;
    const std::size_t at = std::min(*from, last);
    const std::size_t row = rowOf(at);
    const std::size_t column = at - rows_[row].first;
    const std::size_t lastRow = rows_.size() - 1;
    const std::size_t page = std::max<std::size_t>(1, pageRows);
    // From the third column into a row of one card, this lands on that card.
    const auto inRow = [&](std::size_t to) { return rows_[to].first + std::min(column, rows_[to].count - 1); };
    switch (step) {
    case Step::left: return at == 0 ? 0 : at - 1;
    case Step::right: return std::min(at + 1, last);
    // The step is limited before it is subtracted, since an unsigned row would wrap below zero.
    case Step::up: return inRow(row - std::min<std::size_t>(row, 1));
    case Step::down: return inRow(row + std::min<std::size_t>(lastRow - row, 1));
    case Step::pageUp: return inRow(row - std::min(row, page));
    case Step::pageDown: return inRow(row + std::min(lastRow - row, page));
    case Step::first:
    case Step::last: break;
    }
    return at;
}

}  // namespace tarvi
