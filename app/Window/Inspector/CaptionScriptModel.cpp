/*
 * Holds the caption rows as a flat list and turns a whole new set of rows into small model
 * changes. Rows are matched by line id from both ends; the unmatched middle is removed and
 * inserted anew, and matched rows with other contents are reported as changed. Both text roles
 * give the same shown text, and edits do not come back through this model.
 */
#include "app/Window/Inspector/CaptionScriptModel.h"

#include <algorithm>

namespace tarvi {
namespace {

bool sameLine(const CaptionScriptRow& first, const CaptionScriptRow& second) { return first.line.id == second.line.id; }

}  // namespace

void CaptionScriptModel::setRows(std::vector<CaptionScriptRow> rows) {
    const std::size_t common = std::min(rows_.size(), rows.size());
    std::size_t head = 0;
    while (head < common && sameLine(rows_[head], rows[head])) ++head;
    // Stops at what the head left over, so no row counts twice: for two identical lists the head
    // takes all and the tail is 0.
    std::size_t tail = 0;
    while (tail < common - head && sameLine(rows_[rows_.size() - 1 - tail], rows[rows.size() - 1 - tail])) ++tail;

    // The stretch between the kept rows is replaced.
    const auto oldMiddle = static_cast<int>(rows_.size() - head - tail);
    const auto newMiddle = static_cast<int>(rows.size() - head - tail);
    const int first = static_cast<int>(head);
    std::vector<int> changed;
    // Has to run before rows_ is altered, as it compares by old positions. From A B C D to A X D,
    // head and tail are 1, and new row 2 is compared with old row 2 - 3 + 4 = 3. The unsigned
    // subtraction may wrap, but the sum comes out right.
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const bool kept = index < head || index >= rows.size() - tail;
        if (!kept) continue;
        const std::size_t old = index < head ? index : index - rows.size() + rows_.size();
        if (!(rows_[old] == rows[index])) changed.push_back(static_cast<int>(index));
    }
    if (oldMiddle > 0) {
        beginRemoveRows({}, first, first + oldMiddle - 1);
        rows_.erase(rows_.begin() + first, rows_.begin() + first + oldMiddle);
        endRemoveRows();
    }
    if (newMiddle > 0) {
        beginInsertRows({}, first, first + newMiddle - 1);
        rows_.insert(rows_.begin() + first, rows.begin() + first, rows.begin() + first + newMiddle);
        endInsertRows();
    }
    // By now rows_ is as long as the new list, so one index fits both.
    for (const int index : changed) {
        rows_[static_cast<std::size_t>(index)] = std::move(rows[static_cast<std::size_t>(index)]);
        emit dataChanged(this->index(index), this->index(index));
    }
}

int CaptionScriptModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant CaptionScriptModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::fromStdString(row(index.row()).shown());
    return {};
}

Qt::ItemFlags CaptionScriptModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::NoItemFlags;
}

}  // namespace tarvi
