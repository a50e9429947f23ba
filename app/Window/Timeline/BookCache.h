#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/Playbooks/Book.h"
#include "core/Render/Plan.h"
#include "platform/system/Files.h"

namespace tarvi {

// The playbooks the timeline names, each read once: reading one means a file read and a decode,
// far too slow to repeat at every change of the project. A book found is kept for the cache's
// life, since a project's copy of a version never changes; one not found is asked for again, since
// the project or the library may gain it. Main thread only.
class BookCache {
public:
    explicit BookCache(std::optional<Path> package);

    // The project's own copy of the version, else the library's (Playbooks::book); null when none.
    const Book* book(const std::string& id, std::int64_t version);
    // The library's playbook with the id (Playbooks::find); null when none.
    const Book* find(const std::string& id);
    // book() as the overlay placement asks for it; valid while the cache lives.
    BookFinder finder();

private:
    std::optional<Path> package_;
    std::map<std::pair<std::string, std::int64_t>, Book> books_;
    std::map<std::string, Book> library_;
};

}  // namespace tarvi
