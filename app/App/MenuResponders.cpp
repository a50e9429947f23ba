/*
 * Implements the links that carry out menu actions on the focused text widget, the active document
 * and window, and the application's shared controllers. Each link claims its actions in answers(),
 * and the other two methods rely on that: they dereference actionOf(item) without a check and let
 * a default branch stand for the remaining claimed action. An action added to answers() therefore
 * needs its own case, or it falls into that default. The links hold references and own none of the
 * widgets or controllers they act on.
 */
#include "app/App/MenuResponders.h"

#include <string>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/App/Updater.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Controls/Alert.h"
#include "app/Window/Controls/TextInput.h"
#include "app/Window/Controls/WindowOrder.h"
#include "app/Window/ProjectController.h"
#include "app/Window/ProjectWindowController.h"

namespace tarvi::MenuResponders {

QWidget* Text::target(QWidget* focused) {
    // The result may be a different widget from the focused one, and a null here means that no
    // Text link is made, so the editing actions pass on to later links.
    if (!TextInput::takesText(focused)) return nullptr;
    // A combo or spin box edits through its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(focused)) return combo->lineEdit();
    // These three are the types that selection() and readOnly() can inspect.
    if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QTextEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused))
        return focused;
    // Reaches the editor inside a composite widget such as a spin box; null when it has no line
    // edit.
    return focused->findChild<QLineEdit*>();
}

bool Text::answers(MenuAction action) const {
    return action == MenuAction::cut || action == MenuAction::copy || action == MenuAction::paste ||
           action == MenuAction::selectAll;
}

// Cut needs both a selection and a writable widget, copy only the selection, paste only the
// writable widget. Select all is the default and stays enabled even when the text is empty.
bool Text::validateMenuItem(QAction& item) {
    switch (*actionOf(item)) {
    case MenuAction::cut: return selection() && !readOnly();
    case MenuAction::copy: return selection();
    case MenuAction::paste: return !readOnly();
    default: return true;
    }
}

void Text::perform(const QAction& item) {
    // The four actions are named after the text widgets' own slots.
    const std::string slot(rawValue(*actionOf(item)));
    // The slot is looked up by name at run time, so MenuAction::paste ends in the widget's
    // paste().
    QMetaObject::invokeMethod(&target_, slot.c_str());
}

bool Text::selection() const {
    if (auto* line = qobject_cast<QLineEdit*>(&target_)) return line->hasSelectedText();
    if (auto* text = qobject_cast<QTextEdit*>(&target_)) return text->textCursor().hasSelection();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&target_)) return plain->textCursor().hasSelection();
    return false;
}

bool Text::readOnly() const {
    if (auto* line = qobject_cast<QLineEdit*>(&target_)) return line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(&target_)) return text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&target_)) return plain->isReadOnly();
    // A widget of another type counts as read-only and without a selection, which leaves cut, copy
    // and paste disabled.
    return true;
}

bool Document::answers(MenuAction action) const {
    return action == MenuAction::duplicateDocument || action == MenuAction::renameDocument ||
           action == MenuAction::moveDocument || action == MenuAction::showInFiles;
}

void Document::perform(const QAction& item) {
    switch (*actionOf(item)) {
    case MenuAction::duplicateDocument: controller_.duplicate(document_); break;
    case MenuAction::renameDocument: controller_.rename(document_); break;
    case MenuAction::moveDocument: controller_.moveTo(document_); break;
    // Only showInFiles is left of the four actions claimed above.
    default: document_.showInFiles(); break;
    }
}

bool Window::answers(MenuAction action) const {
    return action == MenuAction::close || action == MenuAction::minimize || action == MenuAction::zoom;
}

void Window::perform(const QAction& item) {
    switch (*actionOf(item)) {
    case MenuAction::close: window_.close(); break;
    case MenuAction::minimize: window_.showMinimized(); break;
    // Zoom is a toggle: a maximized window goes back to its normal size, and one in another state
    // is maximized.
    default: window_.isMaximized() ? window_.showNormal() : window_.showMaximized(); break;
    }
}

bool Application::answers(MenuAction action) const {
    switch (action) {
    case MenuAction::about:
    case MenuAction::hide:
    case MenuAction::hideOthers:
    case MenuAction::showAll:
    case MenuAction::quit:
    case MenuAction::bringAllToFront: return true;
    default: return false;
    }
}

bool Application::validateMenuItem(QAction& item) {
    // Other applications are not Tarvi's to hide.
    return actionOf(item) != MenuAction::hideOthers;
}

// Unlike the links above, this one lists its actions by name; hideOthers, which is claimed but
// never enabled, ends in the empty default.
void Application::perform(const QAction& item) {
    switch (*actionOf(item)) {
    case MenuAction::about: {
        Alert::tell(QMessageBox::NoIcon, QStringLiteral("Tarvi"),
                    QStringLiteral("Version %1").arg(QApplication::applicationVersion()), QApplication::activeWindow());
        break;
    }
    case MenuAction::hide:
        // Hiding means minimising here, so that showAll can undo it by clearing the minimized
        // state.
        for (QWidget* window : WindowOrder::visible()) window->showMinimized();
        break;
    case MenuAction::showAll:
        // Clears just the one flag, so a window that was maximized before it was minimized comes
        // back maximized.
        for (QWidget* window : WindowOrder::visible())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        break;
    case MenuAction::quit: quit_(); break;
    case MenuAction::bringAllToFront: bringAllToFront(); break;
    default: break;
    }
}

// Every project window forward, the active one staying in front.
void Application::bringAllToFront() {
    QWidget* active = QApplication::activeWindow();
    // The others are raised first and the active window last, because each raise() puts its window
    // on top of the stack. With no active window, all the project windows are raised in document
    // order.
    for (ProjectDocument* document : controller_.documents())
        if (&document->window() != active) document->window().raise();
    if (active) active->raise();
}

bool Delegate::answers(MenuAction action) const {
    return action == MenuAction::checkForUpdates || action == MenuAction::showSettings;
}

void Delegate::perform(const QAction& item) {
    // No tab is asked for: the window opens on the one it showed last.
    if (actionOf(item) == MenuAction::showSettings)
        ui_.showSettings(QString());
    else
        Updater::controller().checkForUpdates(QApplication::activeWindow());
}

bool Controller::answers(MenuAction action) const {
    return action == MenuAction::newDocument || action == MenuAction::openDocument ||
           action == MenuAction::clearRecentDocuments;
}

// Clearing is offered only while there is a recent project to clear; new and open are enabled at
// all times.
bool Controller::validateMenuItem(QAction& item) {
    return actionOf(item) != MenuAction::clearRecentDocuments || !controller_.recents().empty();
}

void Controller::perform(const QAction& item) {
    switch (*actionOf(item)) {
    case MenuAction::newDocument: controller_.newDocument(); break;
    case MenuAction::openDocument: controller_.openDocument(); break;
    default: controller_.clearRecents(); break;
    }
}

}  // namespace tarvi::MenuResponders
