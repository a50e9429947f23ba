#include "app/Window/Controls/Trash.h"

#include <cerrno>

#include <QFile>
#include <QStandardPaths>

#include "platform/system/UserError.h"

namespace tarvi::Trash {

void move(const Path& item) {
    const Path home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    const Path trash = home / "Trash";
    Files::makeFolders(trash / "files");
    Files::makeFolders(trash / "info");
    if (!QFile::moveToTrash(QString::fromStdString(item.string()))) throw FileError(item.string(), "moved to the trash", EACCES);
    // Where the item was must be empty now: anything left means the move went elsewhere.
    if (Files::exists(item)) throw FileError(item.string(), "moved to the trash", EEXIST);
}

}  // namespace tarvi::Trash
