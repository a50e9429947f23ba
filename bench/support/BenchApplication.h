#pragma once

namespace tarvi::bench {

// Makes the application object that signals, timers and coroutines need, once per process.
void needApplication();

}  // namespace tarvi::bench
