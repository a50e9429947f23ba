/*
 * Works out caption cues and snap targets on demand and answers nearest-target queries from them.
 * Lookups pass through keep(), which compares the video and project parts with a stored copy and
 * drops the derived lists when something differs. Cues are cached twice, as the whole list and per
 * cut, and the per-cut ones can outlive a change of the video. nearest() cuts a window out of the
 * time-sorted targets, restores listing order and leaves the choice to Snapping::nearest.
 */
#include "app/Editor/TimelineCache.h"

#include <algorithm>
#include <cmath>

#include "core/Editing/Snapping.h"

namespace tarvi {

namespace {

// Listing groups: a target of a lower group comes first in a tie.
enum Group : std::size_t { videoGroup = 0, captionGroup = 1, lastGroup = 2 };
// An order number is group * 2^40 + index: the third video target gets 2, the third caption edge
// 2^40 + 2. Groups stay apart while each holds fewer than 2^40 targets.
constexpr std::size_t groupSpan = std::size_t{1} << 40;

}  // namespace

void TimelineCache::keep(const Video& video, const Project& project) {
    if (seen_ && seen_->video == video && seen_->bookmarks == project.bookmarks &&
        seen_->transcripts == project.transcripts && seen_->captionStyle == project.captionStyle &&
        seen_->styles == project.styles)
        return;
    seen_ = Seen{video, project.bookmarks, project.transcripts, project.captionStyle, project.styles};
    // References handed out earlier end here. cutCues_ is left alone on purpose: cues() and
    // cutCues() check it against the caption sources and the cut themselves.
    cues_.reset();
    captionTargets_.reset();
    videoTargets_.clear();
}

const std::vector<TimelineCache::Cue>& TimelineCache::cues(const Video& video, const Project& project) {
    keep(video, project);
    if (cues_) return *cues_;
    CaptionSources sources{video.look ? std::optional(video.look->captions) : std::nullopt, project.transcripts,
                           project.captionStyle, project.styles};
    // A new bookmark gets past keep() but leaves these sources equal, so the cues of unchanged
    // cuts are reused. A changed style can affect any cut, so all of them go.
    if (sources != captionSources_) {
        captionSources_ = std::move(sources);
        cutCues_.clear();
    }
    // A cut's cues depend on nothing but the cut and those sources: each is laid out alone and
    // moved to where the cut starts.
    CutCaptioner captioner(video, project, sortedLines_);
    std::vector<Cue> all;
    std::map<Uuid, CutCues> kept;
    const std::vector<double> starts = video.starts();
    for (std::size_t i = 0; i < video.cuts.size(); ++i) {
        const Cut& cut = video.cuts[i];
        // Taken by value, because the kept cues must stay timed from 0. A cue from 0.5 to 1.5 in a
        // cut starting at 10 is listed as 10.5 to 11.5.
        for (Cue cue : cutCues(cut, captioner)) {
            cue.start += starts[i];
            cue.end += starts[i];
            all.push_back(cue);
        }
        // Only the cuts of the video now are kept for the next change.
        if (const auto found = cutCues_.find(cut.id); found != cutCues_.end()) kept.insert(cutCues_.extract(found));
    }
    cutCues_ = std::move(kept);
    cues_ = std::move(all);
    return *cues_;
}

const std::vector<TimelineCache::Cue>& TimelineCache::cutCues(const Cut& cut, CutCaptioner& captioner) {
    const auto found = cutCues_.find(cut.id);
    // The id finds the entry, but the whole cut must match: a trimmed cut keeps its id and is laid
    // out again, replacing the old entry.
    if (found != cutCues_.end() && found->second.cut == cut) return found->second.cues;
    CutCues made{cut, {}};
    // Laid out as if the cut began at 0, so that a cut merely shifted by an edit before it can
    // reuse its cues.
    for (const CaptionCue& cue : captioner.cues(cut, 0))
        made.cues.push_back({cue.start, cue.end, cue.line, cue.piece, cue.byHand});
    return cutCues_.insert_or_assign(cut.id, std::move(made)).first->second.cues;
}

const TimelineCache::Targets& TimelineCache::videoTargets(const Video& video, const Project& project,
                                                          const std::optional<Uuid>& except) {
    keep(video, project);
    auto found = videoTargets_.find(except);
    if (found != videoTargets_.end()) return found->second;
    Targets targets;
    const std::vector<double> times = Snapping::targets(video, project.bookmarks, except);
    // Numbered before sorting, so that each target still knows its place in the listing
    // afterwards.
    for (std::size_t i = 0; i < times.size(); ++i) targets.push_back({times[i], videoGroup * groupSpan + i, {}});
    std::ranges::stable_sort(targets, {}, &Target::time);
    return videoTargets_.emplace(except, std::move(targets)).first->second;
}

const TimelineCache::Targets& TimelineCache::captionTargets(const Video& video, const Project& project) {
    // Must come before the check below: cues() runs keep(), which may reset captionTargets_.
    // Checked first, targets of an older video could be returned.
    const std::vector<Cue>& all = cues(video, project);
    if (captionTargets_) return *captionTargets_;
    Targets targets;
    std::size_t order = captionGroup * groupSpan;
    for (const Cue& cue : all) {
        targets.push_back({cue.start, order++, cue.line});
        targets.push_back({cue.end, order++, cue.line});
    }
    std::ranges::stable_sort(targets, {}, &Target::time);
    captionTargets_ = std::move(targets);
    return *captionTargets_;
}

double TimelineCache::nearest(double time, double reach, const Video& video, const Project& project,
                              const std::optional<Uuid>& except, const std::optional<Uuid>& caption, double last) {
    if (!std::isfinite(time) || !(reach > 0)) return time;
    // A hair wider than the reach, so rounding never leaves out a target the rule would take;
    // the rule itself decides which is near enough.
    const double slack = reach * 1e-9 + std::abs(time) * 1e-12;
    const double low = time - reach - slack;
    const double high = time + reach + slack;
    std::vector<Target> near;
    // Video targets carry no line, which would equal an absent `caption`; the flag keeps that
    // comparison from dropping them.
    const auto gather = [&](const Targets& targets, bool leaveOutCaption) {
        auto at = std::ranges::lower_bound(targets, low, {}, &Target::time);
        for (; at != targets.end() && at->time <= high; ++at)
            if (!(leaveOutCaption && at->line == caption)) near.push_back(*at);
    };
    gather(videoTargets(video, project, except), false);
    gather(captionTargets(video, project), caption.has_value());
    // Added without the window check; the reach passed to Snapping::nearest decides whether it
    // counts.
    near.push_back({last, lastGroup * groupSpan, {}});
    // Back to listing order, on which ties depend. At time 5 with reach 0.5, a video target at
    // 5.25 and a caption edge at 4.75 are equally near; sorted by order the video target comes
    // first and wins, though its time is later.
    std::ranges::sort(near, {}, &Target::order);
    std::vector<double> times;
    times.reserve(near.size());
    for (const Target& target : near) times.push_back(target.time);
    return Snapping::nearest(time, times, reach);
}

}  // namespace tarvi
