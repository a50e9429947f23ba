/*
 * Joins the controller, menus and delegate, and decides when the application ends without being
 * asked: when a document or the last window closes and nothing is visible, or when Work reports
 * its jobs done. Both call the exit service; terminate() does the closing work afterwards.
 */
#include "app/App/Shell.h"

#include <QApplication>
#include <QWidget>

#include "app/Editor/Preferences.h"
#include "app/Editor/Work.h"
#include "app/Window/StartWindow.h"

namespace tarvi {

Shell::Shell(Services services, std::vector<std::string> arguments)
    : services_(std::move(services)),
      controller_(services_.documents),
      // Quitting never asks the windows to close: the documents close after the open ones are
      // remembered.
      menus_(MenuRouter::Services{.controller = controller_, .ui = ui_, .quit = [this] { services_.exit(0); }}),
      delegate_(
          AppDelegate::Services{
              .controller = controller_,
              .preferences = services_.documents.preferences,
              .clock = services_.documents.clock,
              .startHost = services_.startHost,
              .launchOpening = services_.launchOpening,
              .exit = services_.exit,
          },
          std::move(arguments)) {
    QObject::connect(&controller_, &ProjectController::nothingOpen, &controller_,
                     [this] { StartWindow::showIfNothingOpen(controller_); });
    QObject::connect(&controller_, &ProjectController::windowShown, &controller_, [] { StartWindow::close(); });
    QObject::connect(&controller_, &ProjectController::documentClosed, &controller_, [this] { quitWhenIdle(); });
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &controller_, [this] { quitWhenIdle(); });
    Work::setWhenAllDone([this] { services_.exit(0); });
}

Shell::~Shell() {
    // The stored callback captures this, so it is removed before the members go.
    Work::setWhenAllDone({});
    StartWindow::close();
}

void Shell::launch() { delegate_.launch(); }

void Shell::terminate() {
    // Runs before closeAll(), while there are still open projects to remember. The preferences are
    // flushed last, so that changes made by the steps before are written too.
    delegate_.willTerminate();
    controller_.closeAll();
    if (services_.endHost) services_.endHost();
    services_.documents.preferences.flush();
}

void Shell::quitWhenIdle() {
    // While a project is reopening there may briefly be no window, which must not end the
    // application.
    if (!AppDelegate::shouldQuitAfterLastWindowClosed() || controller_.reopening()) return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) return;
    services_.exit(0);
}

}  // namespace tarvi
