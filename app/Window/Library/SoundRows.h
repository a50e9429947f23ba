#pragma once

#include <vector>

#include <QAbstractListModel>

#include "core/Playbooks/Library.h"

namespace tarvi {

// The files the sound page lists, one row each, with their drag text. Main thread only.
class SoundRows : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SoundRows(bool music, QObject* parent = nullptr);

    void setRows(std::vector<Library::AudioFile> rows);
    const std::vector<Library::AudioFile>& rows() const { return rows_; }
    const Library::AudioFile& at(const QModelIndex& index) const { return rows_.at(static_cast<std::size_t>(index.row())); }

    int rowCount(const QModelIndex& parent = {}) const override;
    // The file's name without its extension.
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    bool music_;
    std::vector<Library::AudioFile> rows_;
};

}  // namespace tarvi
