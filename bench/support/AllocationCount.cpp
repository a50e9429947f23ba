/*
 * Replaces the global operator new and delete with malloc and free, counting requests in one
 * relaxed atomic. Array new is counted too, since its default form calls this operator.
 */
#include "bench/support/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a failure here, while new must return a
    // non-null pointer even for zero bytes.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace tarvi::bench {

std::size_t allocationCount() { return allocations.load(std::memory_order_relaxed); }

}  // namespace tarvi::bench
