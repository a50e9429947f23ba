#pragma once

namespace tarvi {

class ProjectController;

// The one welcome window shown while no project is open.
namespace StartWindow {

// Shows the window (made with a fresh recent list when there is none) and brings it to the front,
// unless a project is open.
void showIfNothingOpen(ProjectController& controller);
// Closes and forgets the window, so that the next one lists the recent projects anew.
void close();
// Whether the window exists and is shown.
bool shown();

}  // namespace StartWindow

}  // namespace tarvi
