/*
 * Answers playbook lookups from memory and goes to Playbooks only on a miss. Versioned books and
 * the library's books are kept in separate maps, since the second are asked for by id alone.
 */
#include "app/Window/Timeline/BookCache.h"

#include "core/Playbooks/Playbooks.h"

namespace tarvi {

BookCache::BookCache(std::optional<Path> package) : package_(std::move(package)) {}

const Book* BookCache::book(const std::string& id, std::int64_t version) {
    const auto key = std::pair(id, version);
    if (const auto found = books_.find(key); found != books_.end()) return &found->second;
    auto read = Playbooks::book(id, version, package_);
    // Map entries stay where they are when others are added, so pointers handed out earlier remain
    // valid.
    return read ? &books_.emplace(key, std::move(*read)).first->second : nullptr;
}

const Book* BookCache::find(const std::string& id) {
    if (const auto found = library_.find(id); found != library_.end()) return &found->second;
    auto read = Playbooks::find(id);
    return read ? &library_.emplace(id, std::move(*read)).first->second : nullptr;
}

BookFinder BookCache::finder() {
    return [this](const std::string& id, std::int64_t version) { return book(id, version); };
}

}  // namespace tarvi
