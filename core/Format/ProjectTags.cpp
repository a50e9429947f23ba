// Project::tags: the derived tags of transcript lines and notes.

#include <algorithm>
#include <vector>

#include "core/Format/Project.h"
#include "core/Format/Tags.h"

namespace tarvi {

namespace {

// The items (lines or notes) whose midpoint lies in [clip.start, clip.end), sorted by start with
// ties in stored order. A midpoint that is not a number lies nowhere.
template <class Item>
std::vector<const Item*> coveredBy(const Clip& clip, const std::vector<Item>& items) {
    std::vector<const Item*> covered;
    for (const auto& item : items) {
        const double middle = (item.start + item.end) * 0.5;
        if (middle >= clip.start && middle < clip.end) covered.push_back(&item);
    }
    std::stable_sort(covered.begin(), covered.end(),
                     [](const Item* a, const Item* b) { return a->start < b->start; });
    return covered;
}

}  // namespace

std::map<Uuid, std::string> Project::tags(const Uuid& source) const {
    std::map<Uuid, std::string> tags;
    const auto transcript = transcripts.find(source);
    if (transcript == transcripts.end()) return tags;
    const Transcript& said = *transcript->second;

    // A line covered by several clips keeps the tag of the last of them: later clips overwrite.
    for (const auto& clip : clips) {
        if (clip.source != source) continue;
        const std::string clipTag = clip.tag();
        const auto lines = coveredBy(clip, said.lines);
        for (std::size_t i = 0; i < lines.size(); ++i)
            tags.insert_or_assign(lines[i]->id, clipTag + "." + Tags::twoDigits(static_cast<std::int64_t>(i + 1)));
        const auto notes = coveredBy(clip, said.notes);
        for (std::size_t i = 0; i < notes.size(); ++i)
            tags.insert_or_assign(notes[i]->id, clipTag + ".n" + std::to_string(i + 1));
    }
    return tags;
}

}  // namespace tarvi
