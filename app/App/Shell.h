#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/App/AppDelegate.h"
#include "app/App/MenuRouter.h"
#include "app/Window/ProjectController.h"
#include "app/Window/WindowUi.h"

namespace tarvi {

// What the graphical start wires together: the documents, the shared menus, the delegate that
// decides what shows first, and when the application ends. The program makes one over its own
// services; the journey tests make one over private ones, so that both run the same wiring.
// Main thread only.
class Shell {
public:
    struct Services {
        DocumentServices documents;
        // Starts the assistant's host.
        std::function<void()> startHost;
        // Tells the host whether the launch's projects are still opening.
        std::function<void(bool)> launchOpening;
        // Ends the host once the windows have closed and written their packages.
        std::function<void()> endHost;
        // Ends the application with this status: leaves its event loop, after which terminate()
        // runs.
        std::function<void(int)> exit;
    };

    Shell(Services services, std::vector<std::string> arguments);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Starts the services and opens what the launch opens.
    void launch();
    // What ending the application does before its objects go: the open projects are remembered,
    // then closed, the host answers the calls they ran and no others, and the preferences are
    // written.
    void terminate();

    ProjectController& controller() { return controller_; }
    MenuRouter& menus() { return menus_; }

private:
    // Closing a window or a job ending: the application ends when nothing is left to show or do.
    void quitWhenIdle();

    Services services_;
    // The application's own way to the person, for what no project window asks (Settings… over
    // the start window): a project window's kind, attached to no window.
    WindowUi ui_;
    ProjectController controller_;
    MenuRouter menus_;
    AppDelegate delegate_;
};

}  // namespace tarvi
