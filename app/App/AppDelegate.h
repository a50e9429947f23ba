#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <QObject>

#include "platform/system/Clock.h"
#include "platform/system/Files.h"

namespace tarvi {

class Preferences;
class ProjectController;

// Decides what the person sees first and what happens at quit: starts the assistant's host when
// asked to (never while taking pictures), reopens the projects open at the last quit or the one
// named with --open, shows the start window when nothing opened, hands over to the screenshot mode
// with --pictures, and remembers the open projects when quitting. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    struct Services {
        ProjectController& controller;
        Preferences& preferences;
        Clock& clock;
        // Starts the assistant's host.
        std::function<void()> startHost;
        // Tells the host whether the launch's projects are still opening, so that its calls wait
        // for them.
        std::function<void(bool)> launchOpening;
        // Ends the application with this status.
        std::function<void(int)> exit;
    };

    AppDelegate(Services services, std::vector<std::string> arguments, QObject* parent = nullptr);

    // The folder after --pictures, made absolute: the screenshot mode is on exactly then.
    std::optional<Path> picturesFolder() const;

    // Starts the services, then runs the launch (reopening, then the screenshot mode) in a task.
    void launch();
    // The assistant's host when "mcp" is on, and the updater; neither while taking pictures.
    void startServices();
    // Reopens projects one after another, then shows the start window when nothing is open; the
    // host hears when it begins and ends.
    QCoro::Task<> openAtLaunch();
    // Remembers the open projects under "openProjects", except while taking pictures.
    void willTerminate();
    // Whether closing the last window ends the application: only while no long job runs.
    static bool shouldQuitAfterLastWindowClosed();

private:
    QCoro::Task<> run();

    Services services_;
    std::vector<std::string> arguments_;
};

}  // namespace tarvi
