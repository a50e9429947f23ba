#pragma once

namespace tarvi::ProcessEnd {

// The process is ending: work on other threads that checks this (media reading, file copies)
// stops at its next check instead of holding the exit. Set once and never undone; from any thread.
void begin();
bool begun();

}  // namespace tarvi::ProcessEnd
