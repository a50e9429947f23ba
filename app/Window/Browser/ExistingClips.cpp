#include "app/Window/Browser/ExistingClips.h"

#include <unordered_map>

namespace tarvi {

std::vector<const Clip*> existingClips(const Project& project, const std::vector<Uuid>& ids) {
    std::vector<const Clip*> found;
    if (ids.empty()) return found;
    std::unordered_map<Uuid, const Clip*> byId;
    byId.reserve(project.clips.size());
    // The first clip of an id wins, as the editor's own look-up does.
    for (const Clip& clip : project.clips) byId.emplace(clip.id, &clip);
    found.reserve(ids.size());
    for (const Uuid& id : ids)
        if (const auto clip = byId.find(id); clip != byId.end()) found.push_back(clip->second);
    return found;
}

}  // namespace tarvi
