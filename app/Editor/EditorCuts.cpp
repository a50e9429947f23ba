// The commands that change the cuts of the open video: splits, mutes, removal, quiet stretches,
// live trims and slips, and moves.
#include <algorithm>
#include <cmath>
#include <limits>

#include <QPointer>

#include "app/Editor/Editor.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/Timecode.h"
#include "app/Editor/UiPort.h"
#include "platform/text/NumberText.h"

namespace tarvi {

namespace {

// The shortest quiet stretch worth taking out when the user has not set one.
constexpr double quietLeastUnset = 2.0;
// The shortest piece of a cut left between quiet stretches.
constexpr double shortestPiece = 0.3;
// The replay after a trim plays this long on either side of the edit.
constexpr double replayAround = 1.5;

// The time taken out, for the toast: "12.0 s" below a minute, "1:15" from one on.
std::string shorter(double seconds) {
    return seconds < 60 ? NumberText::formatted("%.1f s", seconds) : Timecode::clock(seconds);
}

// Whether the source was transcribed: its transcript holds lines, gone ones included. A transcript
// made only to hold notes says nothing about who speaks.
bool transcribed(const Project& project, const Uuid& source) {
    const auto found = project.transcripts.find(source);
    return found != project.transcripts.end() && !found->second->lines.empty();
}

}  // namespace

Video* Editor::openVideoInProject() {
    if (!openVideo_) return nullptr;
    const auto found = std::ranges::find(project_.videos, *openVideo_, &Video::id);
    return found == project_.videos.end() ? nullptr : &*found;
}

void Editor::editVideo(const std::string& name, const std::function<void(Video&)>& change) {
    if (!openVideo_) return;
    const Batch batch(*this);
    closeDrag();
    const Project before = project_;
    if (Video* open = openVideoInProject()) change(*open);
    commit(name, before);
}

void Editor::splitAtPlayhead() {
    if (!openVideo_) return;
    const Batch batch(*this);
    const double playhead = playback_->time();
    std::optional<Uuid> piece;
    editVideo("Split", [&](Video& open) { piece = open.splitAtTime(playhead); });
    if (!piece) {
        refuse(QStringLiteral("Too near an edit to split"));
        return;
    }
    setPicked(Pick::cut(*piece));
}

void Editor::blade(double time) {
    if (!std::isfinite(time)) return;
    editVideo("Blade", [time](Video& open) { open.splitAtTime(time); });
}

void Editor::toggleMuteCuts(const std::vector<Uuid>& cuts) {
    if (!openVideo_) return;
    std::string name = "Mute Clip";
    if (const Video* open = video()) {
        const bool allMuted = std::ranges::all_of(open->cuts, [&cuts](const Cut& cut) {
            return std::ranges::find(cuts, cut.id) == cuts.end() || cut.muted == true;
        });
        if (allMuted) name = "Unmute Clip";
    }
    editVideo(name, [&cuts](Video& open) { open.toggleMute(cuts); });
}

void Editor::removeCut() {
    const std::optional<Uuid> cut = pickedCut();
    const Video* open = video();
    if (!cut || !open) return;
    const std::optional<std::size_t> index = open->indexOf(*cut);
    if (!index) return;
    const Batch batch(*this);
    editVideo("Remove Cut", [&cut](Video& changed) { changed.remove(*cut); });
    if (const Video* after = video(); after && !after->cuts.empty())
        setPicked(Pick::cut(after->cuts[std::min(*index, after->cuts.size() - 1)].id));
}

void Editor::takeOutQuiet(const Uuid& cut) {
    const Video* open = video();
    const std::optional<std::size_t> index = open ? open->indexOf(cut) : std::nullopt;
    if (!index) return;
    const Batch batch(*this);
    const Cut& quietCut = open->cuts[*index];
    // Without a transcript every moment of the cut would count as quiet, which would tell someone
    // who never transcribed it that nobody speaks.
    if (!transcribed(project_, quietCut.source)) {
        refuse(QStringLiteral("This cut has no transcript to find quiet stretches in."));
        return;
    }
    const double least = services_.preferences.number("quietLeast").value_or(quietLeastUnset);
    const std::vector<TimeRange> stretches =
        project_.quiet(quietCut.source, TimeRange{quietCut.start, quietCut.end}, least);
    if (stretches.empty()) {
        refuse(QStringLiteral("Nobody is quiet for long in this cut"));
        return;
    }
    double removed = 0;
    editVideo("Take Out Quiet Stretches",
              [&](Video& changed) { removed = changed.takeOut(stretches, cut, shortestPiece); });
    if (!(removed > 0)) {
        refuse(QStringLiteral("Nothing would be left of this cut"));
        return;
    }
    const std::size_t count = stretches.size();
    setToast(QString::fromStdString("Took out " + std::to_string(count) + " quiet stretch" + (count == 1 ? "" : "es") +
                                    ", " + shorter(removed) + " shorter"));
}

const Cut* Editor::dragCut(const Uuid& cut, const std::function<void(Video&, double)>& rule) {
    Video* open = openVideoInProject();
    const std::optional<std::size_t> index = open ? open->indexOf(cut) : std::nullopt;
    if (!index) return nullptr;
    const Source* file = project_.source(open->cuts[*index].source);
    const double sourceLength = file ? file->length : std::numeric_limits<double>::max();
    drag("Drag", [&](Project&) { rule(*open, sourceLength); });
    const std::optional<std::size_t> after = open->indexOf(cut);
    return after ? &open->cuts[*after] : nullptr;
}

void Editor::trim(const Uuid& cut, bool startEdge, double to) {
    if (!std::isfinite(to)) return;
    const Batch batch(*this);
    const Cut* trimmed =
        dragCut(cut, [&](Video& open, double sourceLength) { open.trim(cut, startEdge, to, sourceLength); });
    if (!trimmed) return;
    const double rate = playback_->frameRate();
    const double lastFrame = rate > 0 && std::isfinite(rate) ? 1.0 / rate : 0.0;
    setEdge(Edge{trimmed->source, startEdge ? trimmed->start : trimmed->end - lastFrame});
}

void Editor::slip(const Uuid& cut, double toStart) {
    if (!std::isfinite(toStart)) return;
    const Batch batch(*this);
    const Cut* slipped = dragCut(cut, [&](Video& open, double sourceLength) { open.slip(cut, toStart, sourceLength); });
    if (slipped) setEdge(Edge{slipped->source, slipped->start});
}

void Editor::endTrim(const Uuid& cut, bool startEdge, const std::string& name) {
    const Batch batch(*this);
    setEdge(std::nullopt);
    // The gesture is recorded under the caller's name, not the drag's own.
    commitDrag(name);
    const Video* open = video();
    if (!open) return;
    const std::optional<double> start = open->startOf(cut);
    const std::optional<std::size_t> index = open->indexOf(cut);
    if (!start || !index) return;
    const Cut& trimmed = open->cuts[*index];
    const double edit = startEdge ? *start : *start + trimmed.end - trimmed.start;
    const double length = open->length();
    QPointer<Editor> self(this);
    reloadVideo(edit, false, [self, edit, length] {
        if (self) self->playback_->play(std::max(edit - replayAround, 0.0), std::min(edit + replayAround, length));
    });
}

void Editor::move(const Uuid& cut, std::ptrdiff_t to) {
    if (!openVideo_) return;
    const Batch batch(*this);
    editVideo("Move Cut", [&](Video& open) { open.move(cut, to); });
    if (const Video* open = video(); open && open->indexOf(cut)) setPicked(Pick::cut(cut));
}

}  // namespace tarvi
