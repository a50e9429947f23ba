/*
 * Turns a press, drag and release over the timeline's cuts into editor calls. The press fixes the
 * kind of gesture from the tool and the distance to the cut's edges; each drag step then updates
 * it, and the release ends the editor drag, moves the cut, splits, or falls back to a plain click.
 * Trims and slips are worked out from the source time at the press and the whole distance dragged,
 * so small steps add up no error.
 */
#include "app/Window/Timeline/TrackGesture.h"

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Window/Timeline/TimelineGeometry.h"

namespace tarvi {

namespace {

// The widest edge zone of a cut, in points; a narrow cut's zones are a third of its width each.
constexpr double widestEdgeZone = 8;
// How far the pointer may stray, in points, before a press on a cut becomes a move.
constexpr double clickSlack = 3;

// Null without an open video or once the id is gone from it. The pointer goes into the video's own
// cuts, so use it before the next edit.
const Cut* cutOf(const Editor& editor, const Uuid& id) {
    const Video* video = editor.video();
    if (!video) return nullptr;
    const auto index = video->indexOf(id);
    return index ? &video->cuts[*index] : nullptr;
}

}  // namespace

std::optional<TrackGesture> TrackGesture::begin(Editor& editor, double x, double scale) {
    const Video* video = editor.video();
    if (!video || !TimelineGeometry::usable(scale) || !std::isfinite(x)) return std::nullopt;
    if (editor.focus() != Viewer::video) editor.setFocus(Viewer::video);
    if (editor.inspecting() != Inspecting::timeline) editor.setInspecting(Inspecting::timeline);
    const double t = x / scale;
    const auto index = video->indexAtTime(t);
    if (!index) {
        editor.setPicked(std::nullopt);
        return std::nullopt;
    }
    const Cut& cut = video->cuts[*index];
    const Uuid id = cut.id;
    const double left = scale * video->starts()[*index];
    const double right = left + scale * (cut.end - cut.start);
    // A cut 60 points wide gets zones of 8; one 12 points wide gets 4 on each side, which leaves 4
    // in the middle to grab.
    const double zone = std::min((right - left) / 3, widestEdgeZone);
    const Tool tool = editor.tool();
    // Decided before the edge zones, so the blade can split right beside an edge. The snapped time
    // is fixed here and used at the release.
    if (tool == Tool::blade) return TrackGesture(Click{editor.snapped(t, scale)}, scale);
    std::optional<Kind> live;
    if (tool != Tool::hand && x - left < zone)
        live = Trim{id, true, cut.start};
    else if (tool != Tool::hand && right - x < zone)
        live = Trim{id, false, cut.end};
    else if (tool == Tool::trim)
        live = Slip{id, cut.start};
    // Starts with no distance, so a release without a real drag counts as a click.
    if (!live) return TrackGesture(Move{id, 0, *index}, scale);
    // Opened before the first live edit; the endTrim call in released closes it.
    editor.beginDrag(std::holds_alternative<Trim>(*live) ? "Trim" : "Slip");
    editor.setPicked(Pick::cut(id));
    return TrackGesture(std::move(*live), scale);
}

void TrackGesture::moved(Editor& editor, double dx, double x) {
    if (!std::isfinite(dx)) return;
    if (auto* trim = std::get_if<Trim>(&kind_)) {
        // At 50 points per second, a drag of 25 points adds 0.5 s to the edge's time at the press.
        double to = trim->from + dx / scale_;
        if (const Cut* cut = cutOf(editor, trim->cut)) to = editor.snappedEdge(to, cut->source, scale_);
        editor.trim(trim->cut, trim->start, to);
    } else if (auto* slip = std::get_if<Slip>(&kind_)) {
        // Dragging right shows earlier footage in the same span of the video.
        editor.slip(slip->cut, slip->from - dx / scale_);
    } else if (auto* move = std::get_if<Move>(&kind_)) {
        const Video* video = editor.video();
        // Once past the slack, coming back within it keeps the last distance and place, so the
        // release still moves the cut.
        if (std::abs(dx) <= clickSlack || !video) return;
        move->by = dx;
        move->place = video->placeAtTime(x / scale_);
    }
}

void TrackGesture::released(Editor& editor, double pressX) const {
    if (const auto* trim = std::get_if<Trim>(&kind_)) {
        editor.endTrim(trim->cut, trim->start, "Trim");
    } else if (const auto* slip = std::get_if<Slip>(&kind_)) {
        editor.endTrim(slip->cut, true, "Slip");
    } else if (const auto* move = std::get_if<Move>(&kind_)) {
        if (std::abs(move->by) > clickSlack)
            editor.move(move->cut, static_cast<std::ptrdiff_t>(move->place));
        else
            pick(editor, pressX, scale_);
    } else if (const auto* click = std::get_if<Click>(&kind_)) {
        // The tool is read again: if it is no longer the blade, the release picks and seeks
        // instead.
        if (editor.tool() == Tool::blade)
            editor.blade(click->time);
        else
            pick(editor, pressX, scale_);
    }
}

void TrackGesture::pick(Editor& editor, double x, double scale) {
    const Video* video = editor.video();
    if (!video || !TimelineGeometry::usable(scale) || !std::isfinite(x)) return;
    const double t = x / scale;
    if (const auto index = video->indexAtTime(t)) {
        editor.clickOnTimeline(Pick::cut(video->cuts[*index].id));
    } else {
        editor.setMorePicked({});
        editor.setPicked(std::nullopt);
    }
    seek(editor, x, scale);
}

void TrackGesture::seek(Editor& editor, double x, double scale) {
    const Video* video = editor.video();
    if (!video || !TimelineGeometry::usable(scale) || !std::isfinite(x)) return;
    editor.playback().seek(std::clamp(x / scale, 0.0, video->length()));
}

}  // namespace tarvi
