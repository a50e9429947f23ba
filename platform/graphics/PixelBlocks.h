#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace tarvi::graphics {

// Keeps the memory of large picture buffers (whole frames, and the float planes filters work
// in) for the next buffer of the same size. Drawing a frame makes and drops several frame-sized
// buffers; fresh ones cost the kernel's page faults and a clearing pass each time, which took a
// fifth of a frame's drawing. Idle blocks are held up to a bound and the ones left longest go
// back to the system first. Thread-safe: buffers are made and dropped on every drawing thread.
namespace PixelBlocks {
// Blocks of at least this many bytes are kept.
inline constexpr std::size_t kSmallest = std::size_t{1} << 20;
// At most this many idle bytes are kept.
inline constexpr std::size_t kKeptBytes = std::size_t{128} << 20;

// A block of `bytes` (aligned for any scalar): a kept one of that size when there is one, else a
// new one. Throws std::bad_alloc.
std::byte* take(std::size_t bytes);
// Hands a block from `take(bytes)` back.
void give(std::byte* block, std::size_t bytes) noexcept;
}  // namespace PixelBlocks

// The allocator of picture words (pixels, or float components): large blocks through
// PixelBlocks, and words made without a value (their owner clears or overwrites them), so a
// buffer about to be overwritten is not cleared first.
template <typename Word>
struct PixelAllocator {
    static_assert(std::is_trivial_v<Word> && alignof(Word) <= alignof(std::max_align_t));
    using value_type = Word;

    PixelAllocator() = default;
    template <typename Other>
    PixelAllocator(const PixelAllocator<Other>&) noexcept {}

    Word* allocate(std::size_t count) {
        if (!large(count)) return std::allocator<Word>().allocate(count);
        // A fresh block holds no objects yet; the words begin their lives as they are made.
        return reinterpret_cast<Word*>(PixelBlocks::take(count * sizeof(Word)));
    }
    void deallocate(Word* block, std::size_t count) noexcept {
        if (large(count)) {
            PixelBlocks::give(reinterpret_cast<std::byte*>(block), count * sizeof(Word));
        } else {
            std::allocator<Word>().deallocate(block, count);
        }
    }
    template <typename Made, typename... Arguments>
    void construct(Made* word, Arguments&&... arguments) {
        if constexpr (sizeof...(Arguments) == 0) {
            std::uninitialized_default_construct_n(word, 1);
        } else {
            std::construct_at(word, std::forward<Arguments>(arguments)...);
        }
    }

    template <typename Other>
    bool operator==(const PixelAllocator<Other>&) const noexcept {
        return true;
    }

private:
    static bool large(std::size_t count) { return count >= PixelBlocks::kSmallest / sizeof(Word); }
};

}  // namespace tarvi::graphics
