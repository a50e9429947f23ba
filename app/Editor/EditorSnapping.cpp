// Where a time dragged on the timeline snaps to.
#include "app/Editor/Editor.h"
#include "app/Editor/Preferences.h"
#include "app/Editor/UiPort.h"
#include "core/Editing/Snapping.h"

namespace tarvi {

namespace {

// How near, in timeline points, a dragged time must come to a target to snap to it.
double snapReach(const Preferences& preferences) {
    constexpr double unset = 8;
    const std::optional<double> reach = preferences.number("snapReach");
    return reach && std::isfinite(*reach) ? *reach : unset;
}

}  // namespace

double Editor::snapped(double time, double scale, const std::optional<Uuid>& except,
                       const std::optional<Uuid>& caption) {
    const Video* open = video();
    if (!snapping_ || services_.ui.modifiers().option || !open || !(scale > 0)) return time;
    return timeline_.nearest(time, snapReach(services_.preferences) / scale, *open, project_, except, caption,
                             playback_->time());
}

double Editor::snappedEdge(double time, const Uuid& source, double scale) const {
    if (!snapping_ || services_.ui.modifiers().option || !(scale > 0)) return time;
    const auto transcript = project_.transcripts.find(source);
    if (transcript == project_.transcripts.end()) return time;
    return Snapping::nearest(time, Snapping::lineEdges(&*transcript->second), snapReach(services_.preferences) / scale);
}

}  // namespace tarvi
