/*
 * Walks a video's cuts in order and gathers the transcript lines they hold, without repeats.
 */
#include "app/Window/Inspector/ScriptLines.h"

#include <map>
#include <unordered_set>

#include "core/Render/LinesByStart.h"

namespace tarvi {

std::vector<ScriptLine> scriptLines(const Video& video, const Project& project) {
    std::map<Uuid, LinesByStart> indexes;
    std::unordered_set<Uuid> taken;
    std::vector<ScriptLine> result;
    for (const Cut& cut : video.cuts) {
        const auto transcript = project.transcripts.find(cut.source);
        if (transcript == project.transcripts.end()) continue;
        // The sorted index is built at a source's first cut and used again by its later ones.
        auto index = indexes.find(cut.source);
        if (index == indexes.end()) index = indexes.emplace(cut.source, LinesByStart(transcript->second)).first;
        for (const std::size_t held : index->second.held(cut)) {
            const Line& line = transcript->second->lines[held];
            // The insert fails for an id already taken, so a line held by two cuts stays with the
            // first.
            if (taken.insert(line.id).second) result.push_back({&line, cut.source});
        }
    }
    return result;
}

}  // namespace tarvi
