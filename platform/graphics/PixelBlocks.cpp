#include "platform/graphics/PixelBlocks.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

namespace tarvi::graphics {
namespace {

struct IdleBlock {
    std::uint32_t* words;
    std::size_t count;
};

class Keeper {
public:
    std::uint32_t* take(std::size_t count) {
        {
            const std::lock_guard lock(mutex_);
            // The block given back last is the likeliest to be still in the caches.
            const auto found = std::find_if(idle_.rbegin(), idle_.rend(), [count](const IdleBlock& b) { return b.count == count; });
            if (found != idle_.rend()) {
                std::uint32_t* words = found->words;
                keptBytes_ -= bytes(count);
                idle_.erase(std::next(found).base());
                return words;
            }
        }
        return std::allocator<std::uint32_t>().allocate(count);
    }

    void give(std::uint32_t* words, std::size_t count) noexcept {
        std::deque<IdleBlock> leaving;
        {
            const std::lock_guard lock(mutex_);
            idle_.push_back({words, count});
            keptBytes_ += bytes(count);
            while (keptBytes_ > PixelBlocks::kKeptBytes) {
                leaving.push_back(idle_.front());
                keptBytes_ -= bytes(idle_.front().count);
                idle_.pop_front();
            }
        }
        // Returned to the system outside the lock: unmapping a frame takes a while.
        for (const IdleBlock& block : leaving) std::allocator<std::uint32_t>().deallocate(block.words, block.count);
    }

private:
    static std::size_t bytes(std::size_t count) { return count * sizeof(std::uint32_t); }

    std::mutex mutex_;
    std::deque<IdleBlock> idle_;  // oldest first
    std::size_t keptBytes_ = 0;
};

Keeper& keeper() {
    // Never destroyed: buffers held by other long-lived objects may be dropped at exit after it.
    static union Immortal {
        Keeper keeper;
        Immortal() : keeper() {}
        ~Immortal() {}
    } shared;
    return shared.keeper;
}

bool large(std::size_t count) { return count >= PixelBlocks::kSmallest / sizeof(std::uint32_t); }

}  // namespace

namespace PixelBlocks {
std::uint32_t* take(std::size_t count) { return keeper().take(count); }
void give(std::uint32_t* block, std::size_t count) noexcept { keeper().give(block, count); }
}  // namespace PixelBlocks

std::uint32_t* PixelAllocator::allocate(std::size_t count) {
    return large(count) ? PixelBlocks::take(count) : std::allocator<std::uint32_t>().allocate(count);
}

void PixelAllocator::deallocate(std::uint32_t* block, std::size_t count) noexcept {
    if (large(count)) {
        PixelBlocks::give(block, count);
    } else {
        std::allocator<std::uint32_t>().deallocate(block, count);
    }
}

}  // namespace tarvi::graphics
