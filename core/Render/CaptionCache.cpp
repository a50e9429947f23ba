/*
 * A missing picture is drawn between two separate holds of the lock, so a slow drawing keeps no
 * other thread from its lookup.
 */
#include "core/Render/CaptionCache.h"

namespace tarvi {

CaptionCache::CaptionCache() : CaptionCache(&CaptionPicture::draw) {}

CaptionCache::CaptionCache(Drawing drawing) : drawing_(std::move(drawing)) {}

std::optional<graphics::Image> CaptionCache::picture(const CaptionPicture::Request& request) {
    {
        const std::lock_guard guard(lock_);
        if (const auto found = pictures_.find(request); found != pictures_.end()) return found->second;
    }
    std::optional<graphics::Image> drawn = drawing_(request);
    if (!drawn) return std::nullopt;
    const std::lock_guard guard(lock_);
    // Tested before the insert, so 401 pictures can be held until the next store clears them.
    if (pictures_.size() > kLimit) pictures_.clear();
    pictures_.insert_or_assign(request, *drawn);
    return drawn;
}

std::size_t CaptionCache::size() const {
    const std::lock_guard guard(lock_);
    return pictures_.size();
}

}  // namespace tarvi
