#pragma once

#include <memory>

#include "app/Window/Browser/RowList.h"
#include "core/Format/Bookmark.h"

class QMenu;

namespace tarvi {

class Editor;

// The Bookmarks page: every bookmark of the project in its stored order, with its note, source
// and time. A click holds the clip the bookmark lies in, at the bookmark; the menu copies its tag
// or removes it. Nothing is selected. Main thread only.
class BookmarkList : public RowList {
    Q_OBJECT

public:
    static constexpr int rowHeight = 28;

    explicit BookmarkList(Editor& editor, QWidget* parent = nullptr);

    // The note a row shows: "Bookmark" for none.
    static QString note(const Bookmark& bookmark);
    // What a click on the bookmark does.
    void click(const Bookmark& bookmark);
    std::unique_ptr<QMenu> menuFor(const Bookmark& bookmark);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class Painter;

    Editor& editor_;
    RowModel* model_;
};

}  // namespace tarvi
