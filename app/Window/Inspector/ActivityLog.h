#pragma once

#include <QColor>

#include <optional>
#include <vector>

#include "app/MCP/MCPHost.h"
#include "app/Window/Inspector/InspectorList.h"
#include "app/Window/Inspector/LaidText.h"

namespace tarvi {

class Editor;
class RowModel;

// The assistant's logged tool calls, oldest at the top: each with its tool, what it was given,
// when, and what came back, and, for a call that changed this window's project, a button that
// undoes it together with everything done after it. Whenever a new call is logged the list
// scrolls to it. Main thread only.
class ActivityLog : public InspectorList {
    Q_OBJECT
public:
    static constexpr int mostSaidLines = 3;

    ActivityLog(Editor& editor, MCPHost& host, QWidget* parent = nullptr);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    // What a row shows.
    QString symbol(int row) const { return rows_.at(static_cast<std::size_t>(row)).symbol; }
    QString title(int row) const { return rows_.at(static_cast<std::size_t>(row)).title.text(); }
    // The undo button's title; none when the row offers no undo.
    std::optional<QString> undoTitle(int row) const;
    // Where a row's undo button is, in the viewport; empty when it has none.
    QRect undoButton(int row) const;

    // The tool's title as the catalogue gives it, else the name as sent.
    static QString toolTitle(const std::string& tool);
    // The symbol of an entry's row: failed, changed something, or only read.
    static QString symbolOf(const MCPHost::Entry& entry);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class Painter;
    struct Row {
        Uuid entry;
        QString symbol;
        QColor colour;
        LaidText title;
        double titleWidth = 0;
        QString asked;
        LaidText time;
        double timeWidth = 0;
        LaidText said;
        QString undo;
        QSize undoSize;
        // The asked text shortened to fit, and the width it was shortened for.
        QString askedShown;
        double askedWidth = -1;
    };

    // Brings the rows in line with the host's log.
    void showLog();
    Row rowOf(const MCPHost::Entry& entry) const;
    // The row's undo button within the row's rectangle.
    static QRect undoButton(const Row& row, const QRect& box);

    Editor& editor_;
    MCPHost& host_;
    RowModel* model_;
    std::vector<Row> rows_;
    std::optional<Uuid> last_;
};

}  // namespace tarvi
