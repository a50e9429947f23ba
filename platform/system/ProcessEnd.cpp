/*
 * Holds one process-wide flag that threads poll.
 */
#include "platform/system/ProcessEnd.h"

#include <atomic>

namespace tarvi::ProcessEnd {

namespace {

std::atomic<bool> ending{false};

}  // namespace

// Relaxed order makes no other writes visible along with the flag.
void begin() { ending.store(true, std::memory_order_relaxed); }

bool begun() { return ending.load(std::memory_order_relaxed); }

}  // namespace tarvi::ProcessEnd
