/*
 * Keeps the last stored listing and hands out copies while its folder matches and its age is below
 * the lifetime. Callers take generation() before they list and pass it to store().
 */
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

std::uint64_t ListingCache::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

void ListingCache::store(Path folder, Date at, std::vector<Book> books, std::uint64_t listedIn) {
    Listing listing{std::move(folder), at, std::move(books)};
    std::lock_guard lock(mutex_);
    // A listing begun in generation 3 is dropped when clear() has since made it 4.
    if (listedIn != generation_) return;
    listing_ = std::move(listing);
}

void ListingCache::clear() {
    std::lock_guard lock(mutex_);
    listing_.reset();
    ++generation_;
}

}  // namespace tarvi
