/*
 * Keeps a ready-to-draw picture of the open video and answers which cuts lie at an x. An update
 * first compares what the track shows with copies kept from the last one and stops if nothing
 * differs; otherwise it rebuilds the rows and those cut views that changed. The lookups work on
 * the edit times and cut views together, so they hold only after an update, with one more edit
 * time than there are cuts.
 */
#include "app/Window/Timeline/TrackLayout.h"

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Window/Timeline/TimelineLook.h"

namespace tarvi {

namespace {

// The narrowest a cut is drawn, however short.
constexpr double narrowestCut = 2;

}  // namespace

TrackLayout::TrackLayout(Editor& editor) : editor_(editor), books_(editor.package()) {}

bool TrackLayout::update(double quietLeast) {
    const Video* video = editor_.video();
    // Stands in when no video is open, so the same steps below empty every row.
    const Video none;
    const Video& shown = video ? *video : none;
    const Project& project = editor_.project();
    const bool sameReads = read_ && read_->clips == project.clips && read_->sources == project.sources &&
                           read_->transcripts == project.transcripts && read_->missing == editor_.missing() &&
                           read_->quietLeast == quietLeast;
    // Copies, not references, so the next update can tell what changed in the project since.
    if (!sameReads) read_ = Read{project.clips, project.sources, project.transcripts, editor_.missing(), quietLeast};
    Shown now{.hasVideo = video != nullptr, .video = shown, .style = project.captionStyleFor(shown)};
    // Cleared before the comparison, so renaming a video redraws nothing.
    now.video.title.clear();
    // Redrawing a long video costs more than a frame: a change it does not show draws nothing.
    if (sameReads && shown_ == now) return false;
    shown_ = std::move(now);

    hasVideo_ = video != nullptr;
    edits_ = shown.edits();
    updateCuts(shown, quietLeast, sameReads);
    shots_ = ShotRow(editor_, shown, books_);
    captions_ = CaptionRow(captionCues_.cues(shown, editor_.project()));
    layers_ = OverlayRow(editor_, shown, books_, true);
    overlays_ = OverlayRow(editor_, shown, books_, false);
    sounds_ = SoundRow(editor_, shown, false);
    music_ = SoundRow(editor_, shown, true);
    layersHeight_ = OverlayRow::height(shown, books_, true);
    hasOverlays_ = OverlayRow::height(shown, books_, false) > 0;
    hasSounds_ = shown.look && !shown.look->sounds.empty();
    hasMusic_ = shown.look && !shown.look->music.empty();
    return true;
}

void TrackLayout::updateCuts(const Video& video, double quietLeast, bool sameReads) {
    const Project& project = editor_.project();

    // A change of the look alone leaves every cut view as it was.
    if (sameReads && std::ranges::equal(cuts_, video.cuts, {}, &CutView::cut)) return;

    // The cut views kept by id, reused for a cut that is unchanged while the reads are.
    std::map<Uuid, CutView> kept;
    // Moves the views out of cuts_, which must not be read again until it is replaced at the end.
    // When the reads changed nothing is kept, and every view is made anew.
    if (sameReads)
        for (CutView& view : cuts_) kept.emplace(view.cut().id, std::move(view));

    std::map<Uuid, std::vector<const Clip*>> clipsOf;
    std::map<Uuid, const Source*> sources;
    // Builds the lookups by source at the first cut that needs a new view, and not at all when
    // every cut is reused, as after a reorder.
    const auto index = [&] {
        if (!clipsOf.empty() || !sources.empty()) return;
        for (const Clip& clip : project.clips) clipsOf[clip.source].push_back(&clip);
        for (const Source& source : project.sources) sources.emplace(source.id, &source);
    };
    std::vector<CutView> made;
    made.reserve(video.cuts.size());
    for (const Cut& cut : video.cuts) {
        if (const auto found = kept.find(cut.id); found != kept.end() && found->second.cut() == cut) {
            made.push_back(std::move(found->second));
            kept.erase(found);
            continue;
        }
        index();
        const auto clips = clipsOf.find(cut.source);
        const auto source = sources.find(cut.source);
        made.emplace_back(editor_, cut, editor_.missing().contains(cut.source),
                          clips == clipsOf.end() ? nullptr : CutView::clipOf(cut, clips->second),
                          source == sources.end() ? nullptr : source->second, books_, quietLeast);
    }
    cuts_ = std::move(made);
}

// At 10 points per second a cut of 0.1 s would be 1 point wide and is drawn 2 wide, so it may
// overlap the next one. The cut must be a valid index, as its end is read from the following edit
// time.
std::pair<double, double> TrackLayout::span(std::size_t cut, double scale) const {
    const double left = edits_[cut] * scale;
    return {left, left + std::max((edits_[cut + 1] - edits_[cut]) * scale, narrowestCut)};
}

std::pair<std::size_t, std::size_t> TrackLayout::cutsBetween(double from, double to, double scale) const {
    if (cuts_.empty() || !(scale > 0)) return {0, 0};
    // The last cut starting at or before `from`; narrow cuts before it may reach into the range.
    const auto after = std::upper_bound(edits_.begin(), edits_.end() - 1, from / scale);
    // With starts 0, 4 and 10, a time of 5 finds the start at 10 and steps back to cut 1. A time
    // before the first start would give -1 and is held to 0.
    std::size_t first = static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - edits_.begin() - 1, 0));
    while (first > 0 && span(first - 1, scale).second > from) --first;
    std::size_t last = first;
    while (last < cuts_.size() && span(last, scale).first < to) ++last;
    return {first, last};
}

std::optional<std::size_t> TrackLayout::cutAt(double x, double scale) const {
    // The range reaches just to the next double above x: cutsBetween leaves out a cut starting at
    // its upper end, so an empty range would miss one that starts exactly at x.
    const auto [first, last] = cutsBetween(x, std::nextafter(x, x + 1), scale);
    // Goes backwards because a later cut wins where narrow ones overlap.
    for (std::size_t i = last; i > first; --i) {
        const auto [left, right] = span(i - 1, scale);
        if (x >= left && x < right) return i - 1;
    }
    return std::nullopt;
}

}  // namespace tarvi
