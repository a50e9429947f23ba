#pragma once

#include <optional>
#include <set>
#include <vector>

#include <QAbstractListModel>

#include "app/Editor/SidebarPick.h"
#include "core/Format/Project.h"

namespace tarvi {

class Editor;

// The sidebar's rows: the browser's pages in five sections, with a count beside the pages that
// list the project's records, and the "Collections" section only while it holds something. Built
// from the editor's project and missing sources; a change that keeps the rows only updates the
// counts. Main thread only.
class SidebarModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        // A section header has no pick.
        std::optional<SidebarPick> pick;
        QString title;
        const char* symbol = "";
        // Shown when 1 or more.
        std::optional<qsizetype> count;

        bool operator==(const Row&) const = default;
    };
    enum Role { pickRole = Qt::UserRole, symbolRole, countRole, headerRole };

    explicit SidebarModel(Editor& editor, QObject* parent = nullptr);

    // The rows of a project with these missing sources.
    static std::vector<Row> rowsOf(const Project& project, const std::set<Uuid>& missing);
    // The row that shows as picked for a pick: one source's page picks "Sources".
    std::optional<int> rowOf(const SidebarPick& pick) const;
    const std::vector<Row>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void follow();

    Editor& editor_;
    std::vector<Row> rows_;
};

}  // namespace tarvi

Q_DECLARE_METATYPE(tarvi::SidebarPick)
