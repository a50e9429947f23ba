#include "app/Window/WindowUi.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <qcoro/qcorosignal.h>

#include "app/Settings/SettingsWindow.h"
#include "app/Window/FileManager.h"
#include "app/Window/TypedPath.h"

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
    QPointer box = new QMessageBox(QMessageBox::Question, request.title, request.message, QMessageBox::Cancel, window_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* agree = box->addButton(request.action, QMessageBox::AcceptRole);
    box->setDefaultButton(agree);
    box->setWindowModality(Qt::WindowModal);
    box->open();
    co_await qCoro(box.data(), &QMessageBox::finished);
    co_return box && box->clickedButton() == agree;
}

QCoro::Task<std::optional<QString>> WindowUi::askText(TextRequest request) {
    if (!window_) co_return std::nullopt;
    QPointer dialog = new QInputDialog(window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(request.title);
    dialog->setLabelText(request.message);
    dialog->setTextValue(request.initial);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog || result != QDialog::Accepted) co_return std::nullopt;
    co_return dialog->textValue();
}

QCoro::Task<std::vector<Path>> WindowUi::openPanel(OpenRequest request) {
    if (!window_) co_return {};
    QPointer dialog = new QFileDialog(window_, request.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(request.folders && !request.many ? QFileDialog::Directory
                        : request.many                   ? QFileDialog::ExistingFiles
                                                         : QFileDialog::ExistingFile);
    if (const QString filter = filterOf(request.extensions); !filter.isEmpty()) dialog->setNameFilter(filter);
    if (request.folder) dialog->setDirectory(QString::fromStdString(request.folder->string()));
    TypedPath::attach(*dialog, request.folders);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    std::vector<Path> chosen;
    if (!dialog || result != QDialog::Accepted) co_return chosen;
    for (const QString& file : dialog->selectedFiles()) chosen.emplace_back(file.toStdString());
    co_return chosen;
}

QCoro::Task<std::optional<Path>> WindowUi::savePanel(SaveRequest request) {
    if (!window_) co_return std::nullopt;
    QPointer dialog = new QFileDialog(window_, request.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    if (request.folder) dialog->setDirectory(QString::fromStdString(request.folder->string()));
    dialog->selectFile(request.name);
    if (!request.extensions.isEmpty()) dialog->setDefaultSuffix(request.extensions.front());
    if (const QString filter = filterOf(request.extensions); !filter.isEmpty()) dialog->setNameFilter(filter);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty()) co_return std::nullopt;
    co_return Path(dialog->selectedFiles().front().toStdString());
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
