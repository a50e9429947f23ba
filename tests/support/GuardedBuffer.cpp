/*
 * Maps whole pages plus one, bars the last page and hands out the bytes just before it.
 */
#include "support/GuardedBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace tarvi {

GuardedBuffer::GuardedBuffer(std::size_t bytes) : bytes_(bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t usable = (bytes + page - 1) / page * page;
    mapped_ = usable + page;
    mapping_ = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) throw std::bad_alloc();
    auto* guard = static_cast<std::uint8_t*>(mapping_) + usable;
    if (mprotect(guard, page, PROT_NONE) != 0) {
        // The destructor does not run when the constructor throws.
        munmap(mapping_, mapped_);
        throw std::bad_alloc();
    }
    // With 4096-byte pages, 5000 bytes get 8192 usable ones and start at offset 3192.
    data_ = guard - bytes;
}

GuardedBuffer::~GuardedBuffer() { munmap(mapping_, mapped_); }

}  // namespace tarvi
