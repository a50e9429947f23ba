#pragma once

#include <QCoreApplication>

namespace tarvi::bench {

// The application object that signals, timers, coroutines and offscreen windows need: the one
// the benchmarks' main makes.
QCoreApplication& needApplication();

// The application object, with large blocks of memory (whole pictures) mapped as the program maps
// them at start; for benchmarks of the preview players, before they make their drawing threads.
QCoreApplication& needPlayingApplication();

}  // namespace tarvi::bench
