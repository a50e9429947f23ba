#include "core/AI/SaidMemo.h"

#include <algorithm>

namespace tarvi {

std::shared_ptr<const Said> SaidMemo::of(const Project& project) {
    Key key = keyOf(project);
    if (!key_ || !same(*key_, key)) {
        said_ = std::make_shared<const Said>(project);
        key_ = std::move(key);
        ++built_;
    }
    return said_;
}

SaidMemo::Key SaidMemo::keyOf(const Project& project) {
    Key key;
    key.sources.reserve(project.sources.size());
    for (const auto& source : project.sources) {
        const auto transcript = project.transcripts.find(source.id);
        key.sources.emplace_back(source.id, transcript == project.transcripts.end()
                                                ? std::nullopt
                                                : std::optional<CopyOnWrite<Transcript>>(transcript->second));
    }
    key.clips.reserve(project.clips.size());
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
    return a.clips == b.clips && std::ranges::equal(a.sources, b.sources, sameSource);
}

}  // namespace tarvi
