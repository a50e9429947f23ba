#pragma once

namespace tarvi {

class ProjectController;

// A test hook, for tests that drive the program from outside through real key and pointer
// events: when the environment variable TARVI_TEST_TRANSPORT_LOG names a file, each project
// window appends to it one line "<viewer> rate <r> time <t>" (the viewer that takes the transport
// keys, its player's rate and its time to the tenth of a second) whenever that line changes.
// Nothing is written without the variable. Main thread only.
namespace TransportLog {

void followIfAsked(ProjectController& controller);

}  // namespace TransportLog

}  // namespace tarvi
