#include "app/Window/Browser/ExistingClips.h"

#include <unordered_map>

namespace tarvi {

std::vector<const Clip*> existingClips(const Project& project, const std::vector<Uuid>& ids) {
    std::vector<const Clip*> found;
    if (ids.empty()) return found;
    // Indexed by the ids asked for, not by the project's clips: one or two picks in a project of
    // thousands of clips then cost one pass of look-ups and no large table.
    std::unordered_map<Uuid, const Clip*> wanted;
    wanted.reserve(ids.size());
    for (const Uuid& id : ids) wanted.emplace(id, nullptr);
    for (const Clip& clip : project.clips)
        // The first clip of an id wins, as the editor's own look-up does.
        if (const auto slot = wanted.find(clip.id); slot != wanted.end() && !slot->second) slot->second = &clip;
    found.reserve(ids.size());
    for (const Uuid& id : ids)
        if (const Clip* clip = wanted.at(id)) found.push_back(clip);
    return found;
}

}  // namespace tarvi
