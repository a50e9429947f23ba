#include "app/App/TarviApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QStyleFactory>

#include "app/App/AppDelegate.h"
#include "app/App/Arguments.h"
#include "app/App/MenuRouter.h"
#include "app/App/TransportLog.h"
#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/PreviewVolume.h"
#include "app/Editor/QtClock.h"
#include "app/Editor/Work.h"
#include "app/MCP/MCPHost.h"
#include "platform/media/DecoderCache.h"
#include "app/Settings/Preferences.h"
#include "app/Window/ProjectController.h"
#include "app/Window/StartWindow.h"
#include "app/Window/Theme.h"

namespace tarvi::TarviApp {

namespace {

// Closing a window or a job ending: the application ends when nothing is left to show or do.
void quitWhenIdle() {
    if (!AppDelegate::shouldQuitAfterLastWindowClosed()) return;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) return;
    QApplication::quit();
}

bool askToDrop(const QString& reason) {
    return QMessageBox::warning(nullptr, QStringLiteral("Tarvi"),
                                reason + QStringLiteral(" Close anyway and lose them?"),
                                QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Discard;
}

}  // namespace

int main(int& argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvi"));
    QApplication::setApplicationVersion(QStringLiteral(TARVI_VERSION));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(Theme::palette());
    QApplication::setFont(Theme::font());
    QApplication::setQuitOnLastWindowClosed(false);

    const auto& arguments = Arguments::process();
    const bool pictures = Arguments::value(arguments, "--pictures").has_value();
    Clock& clock = QtClock::shared();
    Preferences& preferences = Preferences::shared();
    // The video and source viewers of every window read through one bounded set of decoders.
    auto decoders = std::make_shared<DecoderCache>();
    ProjectController controller(DocumentServices{
        .clock = clock,
        .preferences = preferences,
        .volume = PreviewVolume::shared(),
        .makePlayer =
            [&clock, decoders] {
                return std::make_shared<CompositionPlayer>(clock, SoundOutput::standard(clock), decoders);
            },
        .dropUnsaved = pictures ? std::function<bool(const QString&)>() : askToDrop,
    });
    QObject::connect(&controller, &ProjectController::nothingOpen, &controller,
                     [&controller] { StartWindow::showIfNothingOpen(controller); });
    QObject::connect(&controller, &ProjectController::windowShown, &controller, [] { StartWindow::close(); });
    TransportLog::followIfAsked(controller);
    QObject::connect(&controller, &ProjectController::documentClosed, &controller, quitWhenIdle);
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &controller, quitWhenIdle);
    Work::setWhenAllDone([] { QApplication::quit(); });
    // Quitting never asks the windows to close: the documents close after the open ones are
    // remembered.
    MenuRouter menus(MenuRouter::Services{.controller = controller, .quit = [] { QApplication::exit(0); }});

    AppDelegate delegate(
        AppDelegate::Services{
            .controller = controller,
            .preferences = preferences,
            .clock = clock,
            .startHost = [] { MCPHost::shared().start(); },
            .exit = [](int status) { QApplication::exit(status); },
        },
        arguments);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, [&] {
        delegate.willTerminate();
        controller.closeAll();
        preferences.flush();
    });
    delegate.launch();
    return QApplication::exec();
}

}  // namespace tarvi::TarviApp
