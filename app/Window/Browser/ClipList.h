#pragma once

#include <unordered_map>
#include <vector>

#include "app/Window/Browser/RowList.h"
#include "core/Format/Clip.h"

namespace tarvi {

class Editor;
class RowStills;

// The list form of the browser's clip pages: one row per clip with its still, title, source and
// length. The selection is the editor's picks: a change the user makes picks through the editor,
// and the editor's picks are shown as the selection without being sent back. A row drags its
// footage text and opens the clip menu. Main thread only.
class ClipList : public RowList {
    Q_OBJECT

public:
    static constexpr int rowHeight = 36;

    explicit ClipList(Editor& editor, QWidget* parent = nullptr);

    // The clips to list, in the browser's order.
    void show(std::vector<Clip> clips);
    const std::vector<Clip>& clips() const { return clips_; }
    RowStills& stills() { return *stills_; }
    // The line under a clip's title: its source's file name and where in it the clip starts.
    static QString sourceLine(const Editor& editor, const Clip& clip);
    // The row of a clip, if it is listed.
    std::optional<int> rowOf(const Uuid& clip) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions actions) override;

private:
    class Painter;

    // Shows the editor's picks as the selection.
    void takePicks();
    // Picks what the user selected.
    void givePicks();

    Editor& editor_;
    std::vector<Clip> clips_;
    std::vector<Uuid> order_;
    std::unordered_map<Uuid, int> rows_;
    RowModel* model_;
    RowStills* stills_;
    bool taking_ = false;
};

}  // namespace tarvi
