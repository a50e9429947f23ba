#include "app/App/TarviApp.h"

#include <QApplication>

#include "app/App/Arguments.h"
#include "app/App/FocusLog.h"
#include "app/App/QuitOnSignals.h"
#include "app/App/Shell.h"
#include "app/App/TransportLog.h"
#include "app/Editor/Player/CompositionPlayer.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/PreviewVolume.h"
#include "app/Editor/QtClock.h"
#include "app/Editor/Workers.h"
#include "app/MCP/MCPHost.h"
#include "app/Window/Controls/AppMark.h"
#include "app/Window/Controls/WheelPastLists.h"
#include "app/Window/FocusRing.h"
#include "app/Window/Theme.h"
#include "app/Window/ThemeStyle.h"
#include "app/Window/UnsavedChanges.h"
#include "platform/media/DecoderCache.h"
#include "platform/system/ProcessEnd.h"

namespace tarvi::TarviApp {

namespace {

// How long the pool's jobs may take to stop once the windows have closed: with the closing
// before it, well inside the two seconds a quit or a signal may take.
constexpr std::chrono::milliseconds kLongestEnd{1000};

}  // namespace

int main(int& argc, char** argv) {
    QApplication application(argc, argv);
    const Workers::FinishedAtEnd workers;
    QApplication::setApplicationName(QStringLiteral("Tarvi"));
    QApplication::setApplicationVersion(QStringLiteral(TARVI_VERSION));
    // Ties the windows to the installed desktop entry (tarvi.desktop), whose icon is the same mark.
    QApplication::setDesktopFileName(QStringLiteral("tarvi"));
    QApplication::setWindowIcon(AppMark::icon());
    // Owned by the application once set.
    QApplication::setStyle(new ThemeStyle);
    FocusRing ring;
    WheelPastLists wheelPastLists;
    QApplication::setPalette(Theme::palette());
    QApplication::setFont(Theme::font());
    QApplication::setQuitOnLastWindowClosed(false);

    const auto& arguments = Arguments::process();
    const bool pictures = Arguments::value(arguments, "--pictures").has_value();
    Clock& clock = QtClock::shared();
    Preferences& preferences = Preferences::shared();
    // The video and source viewers of every window read through one bounded set of decoders.
    auto decoders = std::make_shared<DecoderCache>();
    Shell shell(
        Shell::Services{
            .documents =
                DocumentServices{
                    .clock = clock,
                    .preferences = preferences,
                    .volume = PreviewVolume::shared(),
                    .makePlayer =
                        [&clock, decoders](const std::string& plays) {
                            return std::make_shared<CompositionPlayer>(clock, SoundOutput::standard(clock, plays),
                                                                       decoders);
                        },
                    .dropUnsaved = pictures ? std::function<bool(const QString&)>() : UnsavedChanges::askToDrop,
                    .keepFrames = !pictures,
                },
            .startHost = [] { MCPHost::shared().start(); },
            .launchOpening = [](bool opening) { MCPHost::shared().setLaunchOpening(opening); },
            .endHost = [] { MCPHost::shared().end(); },
            .exit = [](int status) { QApplication::exit(status); },
        },
        arguments);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &shell.controller(), [&shell] {
        // Reading and copying on other threads stop first, so that closing the windows (whose
        // players join their readers) waits on none of them; the packages' writes go on.
        ProcessEnd::begin();
        shell.terminate();
    });
    // A logout, a shutdown or a plain kill quits as the menu does, keeping the undo history.
    const QuitOnSignals quitOnSignals([] { QApplication::exit(0); });
    TransportLog::followIfAsked(shell.controller());
    FocusLog::writeIfAsked();
    shell.launch();
    const int status = QApplication::exec();
    // The windows have closed and written their packages (aboutToQuit); no job of the pool keeps
    // the process past the moment the person asked it to end.
    Workers::endWithin(status, kLongestEnd);
    return status;
}

}  // namespace tarvi::TarviApp
