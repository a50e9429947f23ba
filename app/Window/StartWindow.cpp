/*
 * Keeps at most one welcome view in a static guarded pointer that the functions here share.
 * Showing it builds the view on demand from the controller's recent projects and wires its actions
 * back to that controller; closing it clears the pointer, so the next showing builds a new view.
 */
#include "app/Window/StartWindow.h"

#include <QPointer>

#include "app/Window/Controls/FileManager.h"
#include "app/Window/Controls/WindowOrder.h"
#include "app/Window/ProjectController.h"
#include "app/Window/StartView.h"

namespace tarvi::StartWindow {

namespace {

// A QPointer turns null by itself when the view is destroyed elsewhere, so callers test it instead
// of risking a dangling pointer.
QPointer<StartView>& window() {
    static QPointer<StartView> held;
    return held;
}

StartView* make(ProjectController& controller) {
    // The callbacks hold the controller by reference, so it must outlive the view.
    auto* view = new StartView(controller.recents(),
                               StartView::Actions{
                                   .newProject = [&controller] { controller.newDocument(); },
                                   .openProject = [&controller] { controller.openDocument(); },
                                   .open = [&controller](const Path& package) { controller.openReporting(package); },
                                   .showInFiles =
                                       [&controller](const Path& package) {
                                           const QString name = QString::fromStdString(package.filename().string());
                                           // The name is captured by value, so the failure
                                           // callback does not depend on the path reference.
                                           FileManager::show(package, [&controller, name] {
                                               controller.presentError(FileManager::failure(name));
                                           });
                                       },
                               });
    WindowOrder::stamp(*view);
    view->setWindowTitle(QStringLiteral("Welcome to Tarvi"));
    view->setFixedSize(StartView::kSize);
    return view;
}

}  // namespace

void showIfNothingOpen(ProjectController& controller) {
    if (!controller.documents().empty()) return;
    if (!window()) window() = make(controller);
    window()->show();
    window()->raise();
    window()->activateWindow();
}

void close() {
    if (!window()) return;
    // Deletion waits for the event loop, so a close reached from one of the view's own handlers
    // does not destroy it mid-call; hiding takes effect at once.
    window()->deleteLater();
    window()->hide();
    window() = nullptr;
}

bool shown() { return window() && window()->isVisible(); }

}  // namespace tarvi::StartWindow
