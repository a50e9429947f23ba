/*
 * Lets an absolute path typed into a file dialog's name field be chosen with Return. A filter on
 * the field, owned by the dialog, reads the text through named() and, if it fits, points the
 * dialog at the folder, selects the entry and accepts. Otherwise the key goes on to the field as
 * usual.
 */
#include "app/Window/TypedPath.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace tarvi {

TypedPath::TypedPath(QFileDialog& dialog, bool folders) : QObject(&dialog), dialog_(dialog), folders_(folders) {}

void TypedPath::attach(QFileDialog& dialog, bool folders) {
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field) return;
    field->installEventFilter(new TypedPath(dialog, folders));
}

std::optional<QFileInfo> TypedPath::named(const QString& typed) {
    QString path = typed.trimmed();
    for (const QChar quote : {u'"', u'\''})
        if (path.size() >= 2 && path.front() == quote && path.back() == quote) path = path.mid(1, path.size() - 2);
    if (path.startsWith(QLatin1String("~/"))) path = QDir::homePath() + path.mid(1);
    const QFileInfo info(path);
    // A path ending in a slash has an empty file name, so "/tmp/" is declined.
    if (!info.isAbsolute() || !info.exists() || info.fileName().isEmpty()) return std::nullopt;
    return info;
}

bool TypedPath::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& pressed = static_cast<const QKeyEvent&>(*event);
    // The keypad's Enter carries KeypadModifier, so that one is masked out.
    if ((pressed.key() != Qt::Key_Return && pressed.key() != Qt::Key_Enter) ||
        (pressed.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const auto* field = qobject_cast<QLineEdit*>(watched);
    const std::optional<QFileInfo> info = field ? named(field->text()) : std::nullopt;
    if (!info || (info->isDir() && !folders_)) return false;
    // Chosen by its bare name in its own folder: the form the dialog takes.
    if (info->isDir()) dialog_.setFileMode(QFileDialog::Directory);
    // The folder comes first, since the bare name is looked up in it.
    dialog_.setDirectory(info->absolutePath());
    dialog_.selectFile(info->fileName());
    // The dialog's own accept, which checks the choice as for one made in it.
    static_cast<QDialog&>(dialog_).accept();
    return true;
}

}  // namespace tarvi
