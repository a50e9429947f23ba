#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvi {

// Memory whose last byte touches a page that can be neither read nor written, so that a write
// even one byte past the end faults at once, in every build and whoever makes it (the sanitizers
// do not see into libraries such as FFmpeg). The start is wherever that puts it: as aligned as
// `bytes` is a multiple of a power of two.
class GuardedBuffer {
public:
    explicit GuardedBuffer(std::size_t bytes);
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    ~GuardedBuffer();

    std::uint8_t* data() { return data_; }
    std::size_t size() const { return bytes_; }
    // The memory as words; `bytes` must be a whole number of them.
    template <typename Word>
    Word* as() {
        return reinterpret_cast<Word*>(data_);
    }

private:
    void* mapping_ = nullptr;
    std::size_t mapped_ = 0;
    std::uint8_t* data_ = nullptr;
    std::size_t bytes_ = 0;
};

}  // namespace tarvi
