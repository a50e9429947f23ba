#pragma once

#include <functional>

namespace tarvi::bench {

// Runs the main event loop, blocking between events, until `done` holds; false when it did not
// within the time given.
bool runUntil(const std::function<bool()>& done, int milliseconds);
// Runs the main event loop for the time given.
void runFor(int milliseconds);

}  // namespace tarvi::bench
