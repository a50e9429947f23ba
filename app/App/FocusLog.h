#pragma once

namespace tarvi {

// A test hook, for tests that drive the program from outside through real key and pointer
// events and must know where the keys went: when the environment variable TARVI_TEST_FOCUS_LOG
// names a file, every control that takes the keys appends to it one line of five fields split by
// tabs: its window's title; the object names of the named widgets it lies in, outermost first,
// joined by "/"; its class; what names it to a person (its accessible name, else its tool tip,
// else its text); and its place in the window, "x,y", where it stands once the pane it lies in
// has scrolled it into view. Nothing is written without the variable. Main thread only.
namespace FocusLog {

void writeIfAsked();

}  // namespace FocusLog

}  // namespace tarvi
