#pragma once

#include <QCoreApplication>

namespace tarvi::bench {

// The application object that signals, timers, coroutines and offscreen windows need, made once
// per process.
QCoreApplication& needApplication();

}  // namespace tarvi::bench
