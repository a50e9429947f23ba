/*
 * Takes one session of the editor from launch to quit. launch() starts the services first and then
 * run(), which waits for openAtLaunch() and goes on to the pictures only when a folder was named,
 * ending the application with their status. willTerminate() stores the list of packages that
 * openAtLaunch() reads at the next launch. The coroutines can outlast this object.
 */
#include "app/App/AppDelegate.h"

#include <filesystem>
#include <iostream>

#include <QPointer>

#include "app/App/Arguments.h"
#include "app/App/Pictures.h"
#include "app/App/Updater.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/StoredPaths.h"
#include "app/Editor/Work.h"
#include "app/Window/ProjectController.h"
#include "app/Window/StartWindow.h"

namespace tarvi {

namespace {

constexpr std::string_view kOpenProjectsKey = "openProjects";

}  // namespace

AppDelegate::AppDelegate(Services services, std::vector<std::string> arguments, QObject* parent)
    : QObject(parent), services_(std::move(services)), arguments_(std::move(arguments)) {}

std::optional<Path> AppDelegate::picturesFolder() const {
    const auto folder = Arguments::value(arguments_, "--pictures");
    if (!folder) return std::nullopt;
    return std::filesystem::absolute(*folder);
}

void AppDelegate::launch() {
    startServices();
    run();
}

void AppDelegate::startServices() {
    // An unset "mcp" counts as off, and startHost may be left empty.
    if (picturesFolder()) return;
    if (services_.preferences.boolean("mcp").value_or(false) && services_.startHost) services_.startHost();
    Updater::controller();
}

QCoro::Task<> AppDelegate::run() {
    // The object may be destroyed during a co_await, so self is checked after it, before any
    // member is touched.
    QPointer self(this);
    co_await openAtLaunch();
    if (!self) co_return;
    if (const auto folder = picturesFolder()) {
        const int status = co_await Pictures::take(*folder, arguments_, services_.clock, std::cout);
        if (self) services_.exit(status);
    }
}

QCoro::Task<> AppDelegate::openAtLaunch() {
    QPointer self(this);
    ProjectController& controller = services_.controller;
    if (services_.launchOpening) services_.launchOpening(true);
    // With --open the remembered projects are not read at all.
    if (const auto named = Arguments::value(arguments_, "--open")) {
        co_await controller.openReporting(std::filesystem::absolute(*named));
    } else {
        for (const Path& stored : StoredPaths::read(services_.preferences, kOpenProjectsKey)) {
            // This leaves only the loop; the check after it ends the coroutine.
            if (!self) break;
            try {
                co_await controller.open(stored);
            } catch (const std::exception&) {
                // A project gone since the last quit is skipped without a word.
            }
        }
    }
    if (!self) co_return;
    if (services_.launchOpening) services_.launchOpening(false);
    StartWindow::showIfNothingOpen(controller);
}

void AppDelegate::willTerminate() {
    // Returning here leaves the list from the last ordinary session as it was.
    if (picturesFolder()) return;
    std::vector<Path> paths;
    for (const ProjectDocument* document : services_.controller.documents()) paths.push_back(document->package());
    StoredPaths::write(services_.preferences, kOpenProjectsKey, paths);
}

bool AppDelegate::shouldQuitAfterLastWindowClosed() { return Work::running() == 0; }

}  // namespace tarvi
