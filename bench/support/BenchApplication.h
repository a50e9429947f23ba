#pragma once

#include <QCoreApplication>

namespace tarvi::bench {

// The application object that signals, timers, coroutines and offscreen windows need: the one
// the benchmarks' main makes.
QCoreApplication& needApplication();

}  // namespace tarvi::bench
