#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "core/Playbooks/Book.h"
#include "platform/system/Date.h"
#include "platform/system/Files.h"

namespace tarvi {

// The last listing of the library's playbook folder, kept for a few seconds so that views that
// ask many times in a row read the folder once. Thread-safe: one mutex, held only while the
// value is copied out or replaced; listing and reading happen outside it, and the later of two
// concurrent stores wins. A listing begun before a clear (a write to the library) is not stored:
// it may hold what the write replaced, and would pass for fresh for seconds after it.
class ListingCache {
public:
    static constexpr double lifetime = 3.0;

    // The books of the listing of this folder made less than `lifetime` seconds before `now`.
    std::optional<std::vector<Book>> fresh(const Path& folder, Date now) const;
    // Taken before listing, and handed to store with what was listed.
    std::uint64_t generation() const;
    void store(Path folder, Date at, std::vector<Book> books, std::uint64_t listedIn);
    void clear();

private:
    struct Listing {
        Path folder;
        Date at;
        std::vector<Book> books;
    };
    mutable std::mutex mutex_;
    std::optional<Listing> listing_;
    std::uint64_t generation_ = 0;  // how many clears there have been
};

}  // namespace tarvi
