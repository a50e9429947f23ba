#include "app/Window/Inspector/ScriptLines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

namespace tarvi {
namespace {

// A line must reach this far into a cut, at either end, to be captioned with it.
constexpr double kOverlap = 0.05;

// A transcript's lines that can be captioned, by start, with the longest one's length.
struct StartIndex {
    const std::vector<Line>* lines = nullptr;
    std::vector<std::size_t> byStart;
    double longest = 0;

    explicit StartIndex(const std::vector<Line>& all) : lines(&all) {
        for (std::size_t index = 0; index < all.size(); ++index) {
            const Line& line = all[index];
            // A line whose start is not a number or whose end is NaN fails every comparison.
            if (line.gone == true || std::isnan(line.start) || std::isnan(line.end)) continue;
            byStart.push_back(index);
            longest = std::max(longest, line.end - line.start);
        }
        std::ranges::stable_sort(byStart, {}, [&all](std::size_t index) { return all[index].start; });
    }

    // The transcript indexes of the lines the cut holds, in transcript order.
    std::vector<std::size_t> held(const Cut& cut) const {
        const double after = cut.start + kOverlap;
        const double before = cut.end - kOverlap;
        // A line ending after `after` starts after `after - longest`.
        const double earliest = after - longest;
        auto from = std::ranges::lower_bound(byStart, earliest, {}, [this](std::size_t index) {
            return (*lines)[index].start;
        });
        if (std::isnan(earliest)) from = byStart.begin();
        std::vector<std::size_t> found;
        for (auto each = from; each != byStart.end(); ++each) {
            const Line& line = (*lines)[*each];
            if (!(line.start < before)) break;
            if (after < line.end) found.push_back(*each);
        }
        std::ranges::sort(found);
        return found;
    }
};

}  // namespace

std::vector<ScriptLine> scriptLines(const Video& video, const Project& project) {
    std::map<Uuid, StartIndex> indexes;
    std::unordered_set<Uuid> taken;
    std::vector<ScriptLine> result;
    for (const Cut& cut : video.cuts) {
        const auto transcript = project.transcripts.find(cut.source);
        if (transcript == project.transcripts.end()) continue;
        auto index = indexes.find(cut.source);
        if (index == indexes.end()) index = indexes.emplace(cut.source, StartIndex(transcript->second->lines)).first;
        for (const std::size_t held : index->second.held(cut)) {
            const Line& line = transcript->second->lines[held];
            if (taken.insert(line.id).second) result.push_back({&line, cut.source});
        }
    }
    return result;
}

}  // namespace tarvi
