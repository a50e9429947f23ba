#pragma once

#include <vector>

#include "app/Window/Inspector/InspectorList.h"
#include "app/Window/Inspector/LaidText.h"
#include "app/Window/Inspector/TranscriptFind.h"

namespace tarvi {

class Editor;
class RowModel;

// The lines found in every transcript: each line's words (at most two lines of them) over its
// file name and start. A click holds the first clip that covers the line, at the line's start.
// Main thread only.
class FoundLines : public InspectorList {
    Q_OBJECT
public:
    explicit FoundLines(Editor& editor, QWidget* parent = nullptr);

    // Lists what a search found; the pointers are read now and not kept.
    void showFound(const std::vector<TranscriptFind::Found>& found);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    const Uuid& lineAt(int row) const { return rows_.at(static_cast<std::size_t>(row)).line; }
    // Holds the clip that covers the row's line, at its start; nothing when no clip does.
    void click(int row);

private:
    class Painter;
    struct Row {
        Uuid line;
        Uuid source;
        double start = 0;
        LaidText words;
        LaidText where;
    };


    Editor& editor_;
    RowModel* model_;
    std::vector<Row> rows_;
};

}  // namespace tarvi
