/*
 * Arranges layout items in rows of equal columns. Height queries and real placement share
 * arrange(), which moves the items only when asked, so the height told to Qt and the height used
 * come from the same sums. The items are owned here until takeAt() hands one out.
 */
#include "app/Window/Browser/WideColumns.h"

#include <algorithm>

namespace tarvi {

WideColumns::WideColumns(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

WideColumns::~WideColumns() {
    for (QLayoutItem* item : items_) delete item;  // a layout owns its items, as Qt's own layouts do
}

// Each column but the first also costs a gap, so one gap is added to the width: 528 gives 536 /
// 268 = 2 columns, 527 gives 1. Anything narrower still gets one column.
int WideColumns::columnsFor(int width) { return std::max(1, (width + spacing) / (least + spacing)); }

void WideColumns::addItem(QLayoutItem* item) { items_.push_back(item); }

int WideColumns::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* WideColumns::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

// The caller owns the item taken, and the items after it move down one index.
QLayoutItem* WideColumns::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

QSize WideColumns::sizeHint() const { return {least, heightForWidth(least)}; }

QSize WideColumns::minimumSize() const { return {least, 0}; }

int WideColumns::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return arrange(QRect(0, 0, width - margins.left() - margins.right(), 0), false) + margins.top() + margins.bottom();
}

void WideColumns::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int WideColumns::arrange(const QRect& rect, bool move) const {
    const int columns = columnsFor(rect.width());
    // In 600 pixels, two columns get (600 - 8) / 2 = 296 each; a remainder of the division stays
    // free at the right.
    const int width = std::max(1, (rect.width() - (columns - 1) * spacing) / columns);
    int top = rect.top();
    for (std::size_t first = 0; first < items_.size(); first += static_cast<std::size_t>(columns)) {
        int rowHeight = 0;
        const std::size_t end = std::min(items_.size(), first + static_cast<std::size_t>(columns));
        for (std::size_t index = first; index < end; ++index) {
            QLayoutItem* item = items_[index];
            const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
            const int tall = std::max(height, item->minimumSize().height());
            rowHeight = std::max(rowHeight, tall);
            if (move) {
                const int column = static_cast<int>(index - first);
                item->setGeometry(QRect(rect.left() + column * (width + spacing), top, width, tall));
            }
        }
        top += rowHeight + spacing;
    }
    // Each row added a gap below itself, so the last one is taken off again.
    return items_.empty() ? 0 : top - spacing - rect.top();
}

}  // namespace tarvi
