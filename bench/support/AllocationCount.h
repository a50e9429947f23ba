#pragma once

#include <cstddef>

namespace tarvi::bench {

// How many times this program has allocated from the heap so far. A benchmark that calls it gets
// the global allocator's entry points replaced by counting ones, so that the allocations of a
// stretch of work are the difference of two readings.
std::size_t allocationCount();

}  // namespace tarvi::bench
