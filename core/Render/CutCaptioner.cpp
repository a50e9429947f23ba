/*
 * Turns the transcript lines heard in a cut into caption cues timed on the video. The constructor
 * drops outdated entries from the shared sorted lines; cues then fetches the cut's source, which
 * source() prepares on first use and keeps, collects the lines held by their own or overridden
 * times, and splits each into pieces.
 */
#include "core/Render/CutCaptioner.h"

#include <algorithm>

#include "core/Render/CaptionText.h"

namespace tarvi {
namespace {

constexpr std::int64_t kDefaultMost = 24;

}  // namespace

CutCaptioner::CutCaptioner(const Video& video, const Project& project, SortedLines& sorted)
    : project_(project),
      sorted_(sorted),
      overrides_(video.captions()),
      most_(project.captionStyleFor(video).most.value_or(kDefaultMost)) {
    // Lines sorted from a transcript the project no longer holds are of no more use.
    std::erase_if(sorted_, [&project](const auto& entry) {
        const auto transcript = project.transcripts.find(entry.first);
        return transcript == project.transcripts.end() || !entry.second.transcript().shares(transcript->second);
    });
}

std::vector<CaptionCue> CutCaptioner::cues(const Cut& cut, double at) {
    std::vector<CaptionCue> out;
    const Source* source = this->source(cut.source);
    if (!source) return out;
    const std::vector<Line>& lines = source->lines->transcript()->lines;
    // The lines the cut holds by their own times, then those it holds by their overrides' times.
    std::vector<std::size_t> shown;
    // Retimed lines are skipped here because their own times no longer count; the next loop tests
    // them, so no line is added twice.
    for (const std::size_t index : source->lines->held(cut))
        if (!overrides_.retimes(lines[index].id)) shown.push_back(index);
    const auto heldByOwnTimes = static_cast<std::ptrdiff_t>(shown.size());
    for (const std::size_t index : source->retimed) {
        const Line& line = lines[index];
        const CaptionLine& override = *overrides_.of(line.id);
        // An override may set just one of the times; the other comes from the line.
        if (LinesByStart::holds(cut, override.start.value_or(line.start), override.end.value_or(line.end)))
            shown.push_back(index);
    }
    // Both runs are already in ascending index order, which the merge needs to restore transcript
    // order.
    std::inplace_merge(shown.begin(), shown.begin() + heldByOwnTimes, shown.end());

    for (const std::size_t index : shown) {
        const Line& line = lines[index];
        // Every cue of the line, its words and its pieces, works on no more than a picture shows.
        std::string text = CaptionText::laidOut(CaptionText::said(line.text));
        // A line holding nothing but an aside, such as "[music]", gets no cue.
        if (text.empty()) continue;
        const CaptionLine* override = overrides_.of(line.id);
        const double s = override && override->start ? *override->start : line.start;
        const double e = override && override->end ? *override->end : line.end;
        CaptionCue whole;
        // Times are clipped to the cut, then moved to the video. For a cut from 10 to 14 placed at
        // 30, a line from 9.5 to 11 becomes a cue from 30 to 31.
        whole.start = at + std::max(s, cut.start) - cut.start;
        whole.end = at + std::min(e, cut.end) - cut.start;
        whole.text = std::move(text);
        whole.line = line.id;
        for (CaptionCue& piece : CaptionCue::pieces(whole, override, most_)) out.push_back(std::move(piece));
    }
    return out;
}

const CutCaptioner::Source* CutCaptioner::source(const Uuid& id) {
    if (const auto found = sources_.find(id); found != sources_.end()) return &found->second;
    const auto transcript = project_.transcripts.find(id);
    if (transcript == project_.transcripts.end()) return nullptr;
    auto sorted = sorted_.find(id);
    if (sorted == sorted_.end()) sorted = sorted_.emplace(id, LinesByStart(transcript->second)).first;
    Source& source = sources_[id];
    // Map entries stay in place as others are added, so this pointer lasts until the entry is
    // erased, which another captioner built on the same sorted lines may do.
    source.lines = &sorted->second;
    // Without retimed lines the pass over the whole transcript is skipped.
    if (overrides_.anyRetimed()) {
        const std::vector<Line>& lines = transcript->second->lines;
        for (std::size_t index = 0; index < lines.size(); ++index)
            if (lines[index].gone != true && overrides_.retimes(lines[index].id)) source.retimed.push_back(index);
    }
    return &source;
}

}  // namespace tarvi
