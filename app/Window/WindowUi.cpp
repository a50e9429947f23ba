/*
 * Puts questions, file panels and notices on screen for one window, and hands the answers back
 * through coroutines. The four questions share one path: return a "no" answer if there is no
 * window, build a dialog parented to front(), then await a DialogAnswer whose callback turns the
 * dialog's result into a value. An absent answer falls back to the same value that a missing
 * window gives. attach() supplies the window and the toast function, which the other methods rely
 * on.
 */
#include "app/Window/WindowUi.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/Settings/SettingsWindow.h"
#include "app/Window/Controls/Alert.h"
#include "app/Window/Controls/DialogAnswer.h"
#include "app/Window/Controls/FileManager.h"
#include "app/Window/Controls/TypedPath.h"

namespace tarvi {

namespace {

// The Rename alert's text field, in pixels.
constexpr int kTextFieldWidth = 280;
constexpr int kTextFieldHeight = 24;

// Joins the patterns with spaces into one name filter: "mp4" and "mov" give "*.mp4 *.mov". An
// empty list gives an empty string, which the panels take as no filter to set.
QString filterOf(const QStringList& extensions) {
    if (extensions.isEmpty()) return {};
    QStringList patterns;
    for (const QString& extension : extensions) patterns << QStringLiteral("*.") + extension;
    return patterns.join(u' ');
}

}  // namespace

void WindowUi::attach(QWidget* window, std::function<void(const QString&)> showToast) {
    window_ = window;
    showToast_ = std::move(showToast);
}

// Each pass looks only at direct children and then starts again from the dialog it found, so it
// relies on each question being parented to the widget it covers. Hidden and non-modal dialogs are
// passed over. The result is null once the window is gone, so callers test window_ first.
QWidget* WindowUi::front() const {
    QWidget* front = window_;
    // A sheet over the window, a question over the sheet: the deepest one shown.
    for (bool deeper = true; deeper && front;) {
        deeper = false;
        for (QObject* child : front->children()) {
            auto* dialog = qobject_cast<QDialog*>(child);
            if (dialog && dialog->isVisible() && dialog->windowModality() != Qt::NonModal) {
                front = dialog;
                deeper = true;
                break;
            }
        }
    }
    return front;
}

void WindowUi::toast(const QString& text) {
    if (showToast_) showToast_(text);
}

void WindowUi::beep() { QApplication::beep(); }

// The request is taken by value so that it lives in the coroutine's frame across the wait.
QCoro::Task<bool> WindowUi::confirm(Confirmation request) {
    if (!window_) co_return false;
    QMessageBox* box = Alert::make(QMessageBox::Question, request.title, request.message, front());
    box->addButton(QMessageBox::Cancel);
    QPushButton* agree = box->addButton(request.action, QMessageBox::AcceptRole);
    box->setDefaultButton(agree);
    // The clicked button is compared because the result code of a message box with custom buttons
    // is opaque.
    DialogAnswer<bool> agreed(*box, [box, agree](int) { return box->clickedButton() == agree; });
    co_return (co_await agreed).value_or(false);
}

QCoro::Task<std::optional<QString>> WindowUi::askText(TextRequest request) {
    if (!window_) co_return std::nullopt;
    auto* dialog = new QInputDialog(front());
    dialog->setWindowTitle(Alert::windowTitle());
    dialog->setLabelText(Alert::labelText(request.title, request.message));
    dialog->setTextValue(request.initial);
    if (auto* field = dialog->findChild<QLineEdit*>()) {
        field->setPlaceholderText(request.placeholder);
        field->setMinimumWidth(kTextFieldWidth);
        field->setFixedHeight(kTextFieldHeight);
    }
    if (!request.action.isEmpty()) dialog->setOkButtonText(request.action);
    dialog->setWindowModality(Qt::WindowModal);
    DialogAnswer<std::optional<QString>> typed(*dialog, [dialog](int result) {
        // Accepting an empty field gives an empty string, which stays distinct from the nullopt of
        // a cancel.
        return result == QDialog::Accepted ? std::optional(dialog->textValue()) : std::nullopt;
    });
    co_return (co_await typed).value_or(std::nullopt);
}

QCoro::Task<std::vector<Path>> WindowUi::openPanel(OpenRequest request) {
    if (!window_) co_return {};
    auto* dialog = new QFileDialog(front(), request.title);
    // Asking for many wins over asking for folders: with both set the mode is ExistingFiles.
    dialog->setFileMode(request.folders && !request.many ? QFileDialog::Directory
                        : request.many                   ? QFileDialog::ExistingFiles
                                                         : QFileDialog::ExistingFile);
    if (const QString filter = filterOf(request.extensions); !filter.isEmpty()) dialog->setNameFilter(filter);
    if (request.folder) dialog->setDirectory(QString::fromStdString(request.folder->string()));
    TypedPath::attach(*dialog, request.folders);
    DialogAnswer<std::vector<Path>> chosen(*dialog, [dialog](int result) {
        std::vector<Path> files;
        if (result != QDialog::Accepted) return files;
        for (const QString& file : dialog->selectedFiles()) files.emplace_back(file.toStdString());
        return files;
    });
    co_return (co_await chosen).value_or(std::vector<Path>());
}

QCoro::Task<std::optional<Path>> WindowUi::savePanel(SaveRequest request) {
    if (!window_) co_return std::nullopt;
    auto* dialog = new QFileDialog(front(), request.title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (request.folder) dialog->setDirectory(QString::fromStdString(request.folder->string()));
    const QString extension = request.extensions.isEmpty() ? QString() : request.extensions.front();
    if (!extension.isEmpty()) dialog->setDefaultSuffix(extension);
    if (const QString filter = filterOf(request.extensions); !filter.isEmpty()) dialog->setNameFilter(filter);
    // Named after the filter is set, which would take whatever follows the name's last dot for
    // an extension and replace it.
    dialog->selectFile(withExtension(request.name, extension));
    DialogAnswer<std::optional<Path>> chosen(*dialog, [dialog, extension](int result) -> std::optional<Path> {
        if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
        // The default suffix is added only to names that have none, so "Take 1.5" would stay as it
        // is; withExtension makes it "Take 1.5.mp4".
        return Path(withExtension(dialog->selectedFiles().front(), extension).toStdString());
    });
    co_return (co_await chosen).value_or(std::nullopt);
}

// The dot is part of the comparison and case is ignored: with "mp4", "clip.MP4" is kept while
// "clipmp4" becomes "clipmp4.mp4". An empty name stays empty.
QString WindowUi::withExtension(const QString& name, const QString& extension) {
    if (extension.isEmpty() || name.isEmpty() || name.endsWith(u'.' + extension, Qt::CaseInsensitive)) return name;
    return name + u'.' + extension;
}

void WindowUi::showSettings(const QString&) {
    // The window opens on the tab it showed last, whatever the request was about.
    SettingsWindow::show();
}

void WindowUi::copyToClipboard(const QString& text) { QApplication::clipboard()->setText(text); }

void WindowUi::reveal(const Path& item) {
    const QString name = QString::fromStdString(item.filename().string());
    // The callback holds copies and a guarded window pointer instead of this, so it can run late;
    // once the window is destroyed it does nothing.
    FileManager::show(item, [self = QPointer<QWidget>(window_), toast = showToast_, name] {
        if (self && toast) toast(FileManager::failure(name));
    });
}

void WindowUi::requestAttention() {
    if (window_) QApplication::alert(window_);
}

UiPort::Modifiers WindowUi::modifiers() const {
    // Queries the keys held right now, where keyboardModifiers() would give the state as of the
    // last event. On macOS Qt reports the Command key as ControlModifier.
    const Qt::KeyboardModifiers held = QApplication::queryKeyboardModifiers();
    return {.command = held.testFlag(Qt::ControlModifier),
            .option = held.testFlag(Qt::AltModifier),
            .shift = held.testFlag(Qt::ShiftModifier)};
}

}  // namespace tarvi
