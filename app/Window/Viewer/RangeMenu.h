#pragma once

#include <QMenu>

namespace tarvi {

class Editor;

// The clip bar's context menu: what can be done with the footage the source viewer offers (the
// marked range, else the held clip, else the whole held source): add it to the end of the open
// video or at its playhead, make a new video of it, or clear the range. Its items are made from
// the editor when it is built; each calls one editor method.
class RangeMenu : public QMenu {
    Q_OBJECT
public:
    explicit RangeMenu(Editor& editor, QWidget* parent = nullptr);
};

}  // namespace tarvi
