/*
 * A flat list model over the audio files: setRows() swaps the whole listing, and a drag turns a
 * row into text that carries the music flag, the folder and the file.
 */
#include "app/Window/Library/SoundRows.h"

#include <QMimeData>

#include "app/Window/Library/DraggedSound.h"

namespace tarvi {

SoundRows::SoundRows(bool music, QObject* parent) : QAbstractListModel(parent), music_(music) {}

void SoundRows::setRows(std::vector<Library::AudioFile> rows) {
    // An equal listing causes no reset, which would cost an attached view its selection.
    if (rows == rows_) return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int SoundRows::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent counts 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SoundRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return QString::fromStdString(at(index).file.stem().string());
}

Qt::ItemFlags SoundRows::flags(const QModelIndex& index) const {
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList SoundRows::mimeTypes() const { return {QStringLiteral("text/plain")}; }

QMimeData* SoundRows::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty()) return nullptr;
    // Only the first index is carried, even when several are passed.
    const Library::AudioFile& row = at(indexes.front());
    auto* data = new QMimeData;
    data->setText(DraggedSound{music_, row.folder, row.file}.text());
    return data;
}

}  // namespace tarvi
