#include "app/Window/Controls/HeadedList.h"

namespace tarvi {

QModelIndex HeadedList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex aimed = QListView::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    if (!aimed.isValid() || !current.isValid() || aimed.flags().testFlag(Qt::ItemIsEnabled)) return aimed;
    // Back towards the row the move started from; that row when none between can be picked.
    const int step = current.row() > aimed.row() ? 1 : -1;
    for (int row = aimed.row() + step; row != current.row(); row += step) {
        const QModelIndex each = model()->index(row, aimed.column(), rootIndex());
        if (each.flags().testFlag(Qt::ItemIsEnabled) && !isRowHidden(row)) return each;
    }
    return current;
}

}  // namespace tarvi
