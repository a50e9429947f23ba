#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace tarvi::graphics {

// Keeps the memory of large pixel buffers (whole frames) for the next buffer of the same size.
// Drawing a frame makes and drops several frame-sized buffers; fresh ones cost the kernel's
// page faults and a clearing pass each time, which took a fifth of a frame's drawing. Idle
// blocks are held up to a bound and the ones left longest go back to the system first.
// Thread-safe: buffers are made and dropped on every drawing thread.
namespace PixelBlocks {
// Words of at least this many bytes come from the kept blocks.
inline constexpr std::size_t kSmallest = std::size_t{1} << 20;
// At most this many idle bytes are kept.
inline constexpr std::size_t kKeptBytes = std::size_t{128} << 20;

// A block for `count` words: a kept one of that size when there is one. Throws std::bad_alloc.
std::uint32_t* take(std::size_t count);
// Hands a block from `take(count)` back.
void give(std::uint32_t* block, std::size_t count) noexcept;
}  // namespace PixelBlocks

// The allocator of pixel words: large blocks through PixelBlocks, and words made without a value
// (their buffer clears or overwrites them), so a buffer about to be overwritten is not cleared.
struct PixelAllocator {
    using value_type = std::uint32_t;
    template <typename Word>
    struct rebind {
        static_assert(std::is_same_v<Word, std::uint32_t>, "only pixel words are allocated here");
        using other = PixelAllocator;
    };

    std::uint32_t* allocate(std::size_t count);
    void deallocate(std::uint32_t* block, std::size_t count) noexcept;
    template <typename Word, typename... Arguments>
    void construct(Word* word, Arguments&&... arguments);

    friend bool operator==(const PixelAllocator&, const PixelAllocator&) { return true; }
};

template <typename Word, typename... Arguments>
void PixelAllocator::construct(Word* word, Arguments&&... arguments) {
    if constexpr (sizeof...(Arguments) == 0) {
        std::uninitialized_default_construct_n(word, 1);
    } else {
        std::construct_at(word, std::forward<Arguments>(arguments)...);
    }
}

}  // namespace tarvi::graphics
