#include "platform/graphics/PixelBlocks.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

namespace tarvi::graphics {
namespace {

struct IdleBlock {
    std::byte* bytes;
    std::size_t size;
};

class Keeper {
public:
    std::byte* take(std::size_t size) {
        {
            const std::lock_guard lock(mutex_);
            // The block given back last is the likeliest to be still in the caches.
            const auto found = std::find_if(idle_.rbegin(), idle_.rend(), [size](const IdleBlock& b) { return b.size == size; });
            if (found != idle_.rend()) {
                std::byte* bytes = found->bytes;
                keptBytes_ -= size;
                idle_.erase(std::next(found).base());
                return bytes;
            }
        }
        return std::allocator<std::byte>().allocate(size);
    }

    void give(std::byte* bytes, std::size_t size) noexcept {
        std::deque<IdleBlock> leaving;
        {
            const std::lock_guard lock(mutex_);
            idle_.push_back({bytes, size});
            keptBytes_ += size;
            while (keptBytes_ > PixelBlocks::kKeptBytes) {
                leaving.push_back(idle_.front());
                keptBytes_ -= idle_.front().size;
                idle_.pop_front();
            }
        }
        // Returned to the system outside the lock: unmapping a frame takes a while.
        for (const IdleBlock& block : leaving) std::allocator<std::byte>().deallocate(block.bytes, block.size);
    }

private:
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

}  // namespace

namespace PixelBlocks {
std::byte* take(std::size_t bytes) { return keeper().take(bytes); }
void give(std::byte* block, std::size_t bytes) noexcept { keeper().give(block, bytes); }
}  // namespace PixelBlocks

}  // namespace tarvi::graphics
