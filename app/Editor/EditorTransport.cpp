// The source viewer's mark range, jumps of the video playhead, clearing the selection, copying
// tags and the player the transport keys drive.
#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "core/AI/Kit.h"

namespace tarvi {

namespace {

// The shortest mark range a mark command leaves.
constexpr double shortestMark = 0.1;
// A time this short of a frame's start is taken as on it: frame starts are rounded.
constexpr double frameSlack = 1e-6;

}  // namespace

void Editor::mark(bool start) {
    const Clip* clip = held();
    if (!clip && !heldSource_) return;
    const double t = source_->time();
    TimeRange marked;
    if (start) {
        const double end = range_ ? range_->upper : clip ? clip->end : t;
        marked = {t, std::max(end, t + shortestMark)};
    } else {
        const double begin = range_ ? range_->lower : clip ? clip->start : t;
        marked = {std::min(begin, t - shortestMark), t};
    }
    // Pushing the other end away never takes the range outside its source.
    marked.lower = std::max(marked.lower, 0.0);
    if (const Source* file = project_.source(clip ? clip->source : *heldSource_))
        marked.upper = std::min(marked.upper, file->length);
    setRange(marked);
}

void Editor::markStart() { mark(true); }

void Editor::markEnd() { mark(false); }

void Editor::markClip() {
    if (const Clip* clip = held()) setRange(TimeRange{clip->start, clip->end});
}

void Editor::jumpToEdit(bool next) {
    const Video* open = video();
    if (!open) return;
    const Batch batch(*this);
    // The paused playhead stands on frame starts, so jumps go by frames: an edit is at the first
    // frame that shows it, and the one on the frame on screen is where the playhead stands.
    const double rate = playback_->frameRate() > 0 ? playback_->frameRate() : 30;
    const auto frameOf = [rate](double edit) { return std::ceil(edit * rate - frameSlack); };
    const double here = std::floor(playback_->time() * rate + frameSlack);
    const std::vector<double> edits = open->edits();
    std::optional<double> to;
    if (next) {
        const auto found = std::ranges::find_if(edits, [&](double edit) { return frameOf(edit) > here; });
        if (found != edits.end()) to = frameOf(*found) / rate;
    } else {
        const auto found =
            std::ranges::find_if(edits.rbegin(), edits.rend(), [&](double edit) { return frameOf(edit) < here; });
        if (found != edits.rend()) to = frameOf(*found) / rate;
    }
    if (to) playback_->seek(*to);
    setFocus(Viewer::video);
}

void Editor::clear() {
    const Batch batch(*this);
    setRange(std::nullopt);
    setMorePicked({});
    setPicked(std::nullopt);
    setTool(Tool::select);
}

void Editor::copyID(const QString& text) {
    services_.ui.copyToClipboard(text);
    setToast(QStringLiteral("Copied ") + text);
}

void Editor::copyPrompt(KitId kit, const std::string& picked, const std::optional<std::string>& asking) {
    const Kit& chosen = Toolkit::kit(kit);
    services_.ui.copyToClipboard(QString::fromStdString(chosen.prompt(picked, asking)));
    setToast(QStringLiteral("Copied the prompt for “") + QString::fromStdString(chosen.name) + QStringLiteral("”"));
}

Playback& Editor::transport() { return focus_ == Viewer::source && source_->source() ? *source_ : *playback_; }

}  // namespace tarvi
