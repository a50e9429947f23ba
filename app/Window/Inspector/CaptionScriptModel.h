#pragma once

#include <QAbstractListModel>

#include <vector>

#include "app/Window/Inspector/CaptionScriptRow.h"

namespace tarvi {

// The rows of the captions tab, one per spoken line. New rows are laid in by line id: rows kept
// at the start and the end stay in place (and with them an open field), changed ones are
// reported one by one, and only the stretch between is replaced.
class CaptionScriptModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<CaptionScriptRow> rows);
    const CaptionScriptRow& row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<CaptionScriptRow> rows_;
};

}  // namespace tarvi
