#include "app/Window/WindowUi.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/Settings/SettingsWindow.h"
#include "app/Window/Controls/DialogAnswer.h"
#include "app/Window/Controls/FileManager.h"
#include "app/Window/Controls/TypedPath.h"

namespace tarvi {

namespace {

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

void WindowUi::toast(const QString& text) {
    if (showToast_) showToast_(text);
}

void WindowUi::beep() { QApplication::beep(); }

QCoro::Task<bool> WindowUi::confirm(Confirmation request) {
    if (!window_) co_return false;
    auto* box = new QMessageBox(QMessageBox::Question, request.title, request.message, QMessageBox::Cancel, window_);
    QPushButton* agree = box->addButton(request.action, QMessageBox::AcceptRole);
    box->setDefaultButton(agree);
    box->setWindowModality(Qt::WindowModal);
    DialogAnswer<bool> agreed(*box, [box, agree](int) { return box->clickedButton() == agree; });
    co_return (co_await agreed).value_or(false);
}

QCoro::Task<std::optional<QString>> WindowUi::askText(TextRequest request) {
    if (!window_) co_return std::nullopt;
    auto* dialog = new QInputDialog(window_);
    dialog->setWindowTitle(request.title);
    dialog->setLabelText(request.message);
    dialog->setTextValue(request.initial);
    if (auto* field = dialog->findChild<QLineEdit*>()) field->setPlaceholderText(request.placeholder);
    if (!request.action.isEmpty()) dialog->setOkButtonText(request.action);
    dialog->setWindowModality(Qt::WindowModal);
    DialogAnswer<std::optional<QString>> typed(*dialog, [dialog](int result) {
        return result == QDialog::Accepted ? std::optional(dialog->textValue()) : std::nullopt;
    });
    co_return (co_await typed).value_or(std::nullopt);
}

QCoro::Task<std::vector<Path>> WindowUi::openPanel(OpenRequest request) {
    if (!window_) co_return {};
    auto* dialog = new QFileDialog(window_, request.title);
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
    auto* dialog = new QFileDialog(window_, request.title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (request.folder) dialog->setDirectory(QString::fromStdString(request.folder->string()));
    dialog->selectFile(request.name);
    if (!request.extensions.isEmpty()) dialog->setDefaultSuffix(request.extensions.front());
    if (const QString filter = filterOf(request.extensions); !filter.isEmpty()) dialog->setNameFilter(filter);
    DialogAnswer<std::optional<Path>> chosen(*dialog, [dialog](int result) -> std::optional<Path> {
        if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
        return Path(dialog->selectedFiles().front().toStdString());
    });
    co_return (co_await chosen).value_or(std::nullopt);
}

void WindowUi::showSettings(const QString&) {
    // The window opens on the tab it showed last, whatever the request was about.
    SettingsWindow::show();
}

void WindowUi::copyToClipboard(const QString& text) { QApplication::clipboard()->setText(text); }

void WindowUi::reveal(const Path& item) { FileManager::show(item); }

void WindowUi::requestAttention() {
    if (window_) QApplication::alert(window_);
}

UiPort::Modifiers WindowUi::modifiers() const {
    const Qt::KeyboardModifiers held = QApplication::queryKeyboardModifiers();
    return {.command = held.testFlag(Qt::ControlModifier),
            .option = held.testFlag(Qt::AltModifier),
            .shift = held.testFlag(Qt::ShiftModifier)};
}

}  // namespace tarvi
