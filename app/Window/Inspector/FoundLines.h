#pragma once

#include <vector>

#include "app/Window/Controls/ClampedText.h"
#include "app/Window/Inspector/InspectorList.h"
#include "app/Window/Inspector/LaidText.h"
#include "app/Window/Inspector/TranscriptFind.h"

namespace tarvi {

class Editor;
class RowModel;

// The lines found in every transcript: each line's words over its file name and start. The words
// wrap onto at most two lines, the second cut with an ellipsis when they go on, the whole line then
// shown as the row's tooltip. A click holds the first clip that covers the line, at the line's
// start. Main thread only.
class FoundLines : public InspectorList {
    Q_OBJECT
public:
    explicit FoundLines(Editor& editor, QWidget* parent = nullptr);

    // Lists what a search found; the pointers are read now and not kept.
    void showFound(const std::vector<TranscriptFind::Found>& found);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    const Uuid& lineAt(int row) const { return rows_.at(static_cast<std::size_t>(row)).line; }
    // The row's words as drawn at the list's present width.
    QStringList shownWords(int row);
    // Holds the clip that covers the row's line, at its start; nothing when no clip does.
    void click(int row);

private:
    class Painter;
    struct Row {
        Uuid line;
        Uuid source;
        double start = 0;
        QString text;
        LaidText where;
        // The words as wrapped for `wordsWidth`, kept until the width changes.
        int wordsWidth = -1;
        Clamped words;
    };

    // The row's words wrapped for the list's present width.
    const Clamped& words(Row& row);
    bool viewportEvent(QEvent* event) override;

    Editor& editor_;
    RowModel* model_;
    std::vector<Row> rows_;
};

}  // namespace tarvi
