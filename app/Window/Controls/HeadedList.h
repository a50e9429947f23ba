#pragma once

#include <QListView>

namespace tarvi {

// A list whose rows stand under section headers that cannot be picked (rows not enabled). Home,
// End, Page Up and Page Down land on the nearest row that can, as the arrows do: the toolkit's
// list would otherwise aim at a header there and stay where it was.
class HeadedList : public QListView {
public:
    using QListView::QListView;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};

}  // namespace tarvi
