#include "app/Window/Controls/TypedPath.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace tarvi {

TypedPath::TypedPath(QFileDialog& dialog, bool folders) : QObject(&dialog), dialog_(dialog), folders_(folders) {}

void TypedPath::attach(QFileDialog& dialog, bool folders) {
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field) return;
    auto* typed = new TypedPath(dialog, folders);
    typed->field_ = field;
    field->installEventFilter(typed);
    // While the list of completions shows, it takes the keys and hands them to the field past
    // the field's filters: it is watched too, ahead of the completer's own filter on it.
    if (QCompleter* completer = field->completer()) completer->popup()->installEventFilter(typed);
}

std::optional<QFileInfo> TypedPath::named(const QString& typed) {
    QString path = typed.trimmed();
    for (const QChar quote : {u'"', u'\''})
        if (path.size() >= 2 && path.front() == quote && path.back() == quote) path = path.mid(1, path.size() - 2);
    if (path.startsWith(QLatin1String("~/"))) path = QDir::homePath() + path.mid(1);
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.exists() || info.fileName().isEmpty()) return std::nullopt;
    return info;
}

bool TypedPath::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto& pressed = static_cast<const QKeyEvent&>(*event);
    if ((pressed.key() != Qt::Key_Return && pressed.key() != Qt::Key_Enter) ||
        (pressed.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // A completion picked in the list is the person's choice: the completer takes it.
    if (auto* list = qobject_cast<QAbstractItemView*>(watched); list && list->currentIndex().isValid()) return false;
    const std::optional<QFileInfo> info = field_ ? named(field_->text()) : std::nullopt;
    if (!info || (info->isDir() && !folders_)) return false;
    if (auto* list = qobject_cast<QAbstractItemView*>(watched)) list->hide();
    // Chosen by its bare name in its own folder: the form the dialog takes.
    if (info->isDir()) dialog_.setFileMode(QFileDialog::Directory);
    dialog_.setDirectory(info->absolutePath());
    dialog_.selectFile(info->fileName());
    // The dialog leaves a field with the focus as typed; it reads the choice from there.
    field_->setText(info->fileName());
    // The dialog's own accept, which checks the choice as for one made in it.
    static_cast<QDialog&>(dialog_).accept();
    return true;
}

}  // namespace tarvi
