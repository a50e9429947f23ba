#include "core/Playbooks/ListingCache.h"

namespace tarvi {

std::optional<std::vector<Book>> ListingCache::fresh(const Path& folder, Date now) const {
    std::optional<Listing> copy;
    {
        std::lock_guard lock(mutex_);
        copy = listing_;
    }
    if (!copy || copy->folder != folder || !(now.seconds - copy->at.seconds < lifetime)) return std::nullopt;
    return std::move(copy->books);
}

void ListingCache::store(Path folder, Date at, std::vector<Book> books) {
    Listing listing{std::move(folder), at, std::move(books)};
    std::lock_guard lock(mutex_);
    listing_ = std::move(listing);
}

void ListingCache::clear() {
    std::lock_guard lock(mutex_);
    listing_.reset();
}

}  // namespace tarvi
