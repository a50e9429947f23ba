#include "core/Media/SourceFinder.h"

#include "platform/system/FileBookmark.h"

namespace tarvi::SourceFinder {

std::set<Uuid> find(Project& project) {
    std::set<Uuid> missing;
    for (auto& source : project.sources) {
        if (Files::exists(source.url())) {
            // A bookmark that could not be made stays absent; the next run tries again.
            if (!source.bookmark) source.bookmark = FileBookmark::make(source.url());
            continue;
        }
        const auto resolved = source.bookmark ? FileBookmark::resolve(*source.bookmark) : std::nullopt;
        if (!resolved || !Files::exists(resolved->path)) {
            missing.insert(source.id);
            continue;
        }
        source.path = resolved->path.string();
        if (resolved->stale) source.bookmark = FileBookmark::make(resolved->path);
    }
    return missing;
}

}  // namespace tarvi::SourceFinder
