/*
 * Answers repeated requests for a project's tagged transcript from two slots, one for the whole
 * project and one for the last set of sources. Both `of` overloads turn the project into a key and
 * pass it to `kept`, which returns the slot's Said when the keys match and otherwise builds a new
 * one in its place. Callers that still hold the replaced Said keep it alive through their shared
 * pointer.
 */
#include "core/AI/SaidMemo.h"

#include <algorithm>

namespace tarvi {

std::shared_ptr<const Said> SaidMemo::of(const Project& project) { return kept(whole_, keyOf(project, nullptr), project); }

std::shared_ptr<const Said> SaidMemo::of(const Project& project, const std::set<Uuid>& sources) {
    return kept(some_, keyOf(project, &sources), project);
}

std::shared_ptr<const Said> SaidMemo::kept(Slot& slot, Key key, const Project& project) {
    if (!slot.key || !same(*slot.key, key)) {
        // Built before the key is stored: the constructor reads `key.only`, which the move would
        // empty, and if it throws, the slot still pairs its old key with its old Said.
        slot.said = key.only ? std::make_shared<const Said>(project, *key.only) : std::make_shared<const Said>(project);
        slot.key = std::move(key);
        ++built_;
    }
    return slot.said;
}

SaidMemo::Key SaidMemo::keyOf(const Project& project, const std::set<Uuid>* only) {
    Key key;
    if (only != nullptr) key.only = *only;
    for (const auto& source : project.sources) {
        if (only != nullptr && !only->contains(source.id)) continue;
        const auto transcript = project.transcripts.find(source.id);
        // A source without a transcript is recorded too, so a transcript added later changes the
        // key.
        key.sources.emplace_back(source.id, transcript == project.transcripts.end()
                                                ? std::nullopt
                                                : std::optional<CopyOnWrite<Transcript>>(transcript->second));
    }
    key.clips.reserve(project.clips.size());
    // Clips are not filtered by `only`: a changed clip of another source also causes a rebuild.
    for (const auto& clip : project.clips)
        key.clips.push_back(Tagging{.id = clip.id,
                                    .number = clip.number,
                                    .part = clip.part,
                                    .source = clip.source,
                                    .start = clip.start,
                                    .end = clip.end});
    return key;
}

bool SaidMemo::same(const Key& a, const Key& b) {
    // Transcripts by identity only: comparing two values' lines would cost the walk saved.
    const auto sameSource = [](const auto& x, const auto& y) {
        return x.first == y.first && x.second.has_value() == y.second.has_value() &&
               (!x.second || x.second->shares(*y.second));
    };
    // The comparison follows order, so reordered clips or sources count as a change.
    return a.clips == b.clips && std::ranges::equal(a.sources, b.sources, sameSource);
}

}  // namespace tarvi
