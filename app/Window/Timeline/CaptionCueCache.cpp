/*
 * Builds a video's caption cues from per-cut lists kept between calls. cues first lets
 * forgetChanged drop the lists that the new project state makes stale, then takes each cut's list
 * from the cache or works it out, and shifts copies of it to the cut's place on the video. What
 * the lists were read from is remembered for the comparison at the next call.
 */
#include "app/Window/Timeline/CaptionCueCache.h"

#include <algorithm>

#include "core/Render/CaptionOverrides.h"
#include "core/Render/VideoTime.h"

namespace tarvi {

std::vector<CaptionCue> CaptionCueCache::cues(const Video& video, const Project& project) {
    const std::optional<std::int64_t> most = project.captionStyleFor(video).most;
    forgetChanged(video, project, most);

    // One cut at a time, timed from the cut's own start.
    CutCaptioner captioner(video, project, sorted_);
    const std::vector<double> starts = VideoTime::starts(video.cuts);
    // Built afresh each time, so that lists of cuts no longer in the video fall away when it
    // replaces kept_.
    std::map<CutKey, std::vector<CaptionCue>> kept;
    std::vector<CaptionCue> out;
    for (std::size_t i = 0; i < video.cuts.size(); ++i) {
        const Cut& cut = video.cuts[i];
        const CutKey key{cut.source, cut.start, cut.end};
        auto found = kept.find(key);
        if (found == kept.end()) {
            auto old = kept_.find(key);
            if (old != kept_.end()) {
                // The old list is emptied by this move, but a second cut with the same source and
                // span finds the new entry first.
                found = kept.emplace(key, std::move(old->second)).first;
            } else {
                found = kept.emplace(key, captioner.cues(cut, 0)).first;
            }
        }
        for (const CaptionCue& cue : found->second) {
            // The copy is shifted and the kept cue stays in cut time: 0.5 to 1.2 in a cut starting
            // at 10 becomes 10.5 to 11.2.
            out.push_back(cue);
            out.back().start = starts[i] + cue.start;
            out.back().end = starts[i] + cue.end;
        }
    }
    kept_ = std::move(kept);
    return out;
}

void CaptionCueCache::forgetChanged(const Video& video, const Project& project, const std::optional<std::int64_t>& most) {
    const Captions& captions = video.captions();
    const bool sameLines = captions_ && captions_->lines == captions.lines;
    if (!(transcripts_ == project.transcripts) || most != most_ || !captions_ || captions_->on != captions.on ||
        captions_->style != captions.style) {
        // Any of these can alter the cues of every cut, so nothing is kept.
        kept_.clear();
    } else if (!sameLines) {
        const std::set<Uuid> touched = sourcesOfChangedLines(captions, project);
        // The key's first part is the source, so all cuts of a touched source are dropped, even
        // those that do not show the changed line.
        std::erase_if(kept_, [&](const auto& entry) { return touched.contains(std::get<0>(entry.first)); });
    }
    transcripts_ = project.transcripts;
    if (!sameLines || !captions_) captions_ = captions;
    most_ = most;
}

// Reads captions_ without a test, so it may be called only once an earlier read has set it.
std::set<Uuid> CaptionCueCache::sourcesOfChangedLines(const Captions& captions, const Project& project) const {
    const CaptionOverrides beforeOverrides(*captions_);
    const CaptionOverrides nowOverrides(captions);
    const auto& before = beforeOverrides.byLine();
    const auto& now = nowOverrides.byLine();
    std::set<Uuid> changed;
    for (const auto& [line, override] : now) {
        const auto old = before.find(line);
        if (old == before.end() || !(*old->second == *override)) changed.insert(line);
    }
    // An override that was removed changes its line as well, and the loop over the present ones
    // cannot see it.
    for (const auto& [line, override] : before)
        if (!now.contains(line)) changed.insert(line);
    std::set<Uuid> sources;
    for (const auto& [source, transcript] : project.transcripts)
        if (std::ranges::any_of(transcript->lines, [&](const Line& line) { return changed.contains(line.id); }))
            sources.insert(source);
    return sources;
}

}  // namespace tarvi
