/*
 * Collects the times a drag can snap to and picks the one to use. `targets` gives video times and
 * `lineEdges` source times, so the two lists must not be mixed without converting one. `nearest`
 * snaps a single time, and `shift` applies a snap function of that kind to both edges of a span,
 * returning an offset instead of a time.
 */
#include "core/Editing/Snapping.h"

#include <cmath>

#include "core/Render/PlacedShot.h"
#include "core/Render/VideoTime.h"

namespace tarvi::Snapping {

namespace {
// An offset this close to the dragged one is no snap.
constexpr double snapEpsilon = 1e-9;
}  // namespace

std::vector<double> targets(const Video& video, const std::vector<Bookmark>& bookmarks,
                            const std::optional<Uuid>& except) {
    std::vector<double> result{0, video.length()};
    const auto starts = VideoTime::starts(video.cuts);
    result.insert(result.end(), starts.begin(), starts.end());
    const auto onVideo = [&](const Uuid& source, double at) { return VideoTime::onVideo(source, at, video.cuts); };
    const auto isDragged = [&](const Uuid& id) { return except && *except == id; };

    if (video.look) {
        const Look& look = *video.look;
        // Shots marked implicit are left out, as is the dragged one, which would otherwise pull
        // the drag back to where it began.
        for (const auto& placed : PlacedShot::place(look.shots, video.cuts))
            if (!placed.implicit && !isDragged(placed.shot.id)) result.push_back(placed.start);
        for (const auto& overlay : look.overlays) {
            if (isDragged(overlay.id)) continue;
            if (const auto t = onVideo(overlay.source, overlay.at)) {
                result.push_back(*t);
                // The length is added after the conversion, so it counts in video time: the end is
                // a target even where a cut ends before it.
                result.push_back(*t + overlay.length);
            }
        }
        for (const auto* cues : {&look.sounds, &look.music}) {
            for (const auto& cue : *cues) {
                if (isDragged(cue.id)) continue;
                if (const auto t = onVideo(cue.source, cue.at)) {
                    result.push_back(*t);
                    if (cue.length) result.push_back(*t + *cue.length);
                }
            }
        }
    }

    for (const auto& bookmark : bookmarks) {
        if (const auto t = onVideo(bookmark.source, bookmark.at)) result.push_back(*t);
        if (!bookmark.end) continue;
        // Converted on its own, so a bookmark's end can be a target when its start is not played,
        // and the reverse.
        if (const auto t = onVideo(bookmark.source, *bookmark.end)) result.push_back(*t);
    }
    return result;
}

std::vector<double> lineEdges(const Transcript* transcript) {
    std::vector<double> edges;
    if (!transcript) return edges;
    for (const auto& line : transcript->lines) {
        if (line.gone == true) continue;
        edges.push_back(line.start);
        edges.push_back(line.end);
    }
    return edges;
}

double nearest(double v, const std::vector<double>& targets, double tolerance) {
    // Written as a negation so that a NaN tolerance also returns v.
    if (!(tolerance > 0) || targets.empty()) return v;
    double best = targets.front();
    for (const double target : targets)
        if (std::abs(target - v) < std::abs(best - v)) best = target;
    return std::abs(best - v) <= tolerance ? best : v;
}

// Relies on `snap` returning its argument when nothing is near, which makes that edge's offset
// equal d but for rounding. Span 2–5 dragged by 0.9 puts its edges at 2.9 and 5.9; if they snap to
// 3 and 6.05, the offsets are 1 and 1.05, and 1 wins as the nearer to 0.9.
double shift(double a, double b, double d, const std::function<double(double)>& snap) {
    const double startOffset = snap(a + d) - a;
    const double endOffset = snap(b + d) - b;
    const bool startSnapped = std::abs(startOffset - d) > snapEpsilon;
    const bool endSnapped = std::abs(endOffset - d) > snapEpsilon;
    if (startSnapped && endSnapped)
        return std::abs(endOffset - d) < std::abs(startOffset - d) ? endOffset : startOffset;
    if (startSnapped) return startOffset;
    if (endSnapped) return endOffset;
    return d;
}

}  // namespace tarvi::Snapping
