#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/Format/Bookmark.h"
#include "core/Format/Transcript.h"
#include "core/Format/Video.h"

// Where a dragged time snaps on the timeline: edit points of the video and edges of transcript lines.
namespace tarvi::Snapping {

// Snap times of a video, in video time, unsorted and possibly repeated: its start and end, cut
// starts, shot changes, the edges of overlays and cues, and bookmarks that a cut plays. The item
// being dragged (`except`) gives none.
std::vector<double> targets(const Video& video, const std::vector<Bookmark>& bookmarks,
                            const std::optional<Uuid>& except);

// The start and end of every line not marked gone, in the transcript's order, in source time.
std::vector<double> lineEdges(const Transcript* transcript);

// The target nearest to v (the earliest of equally near ones) when it is within the tolerance;
// otherwise, or when the tolerance is not above 0, v itself.
double nearest(double v, const std::vector<double>& targets, double tolerance);

// The offset to drag the span a … b by instead of d so that an edge lands on its snap: the edge
// that snaps, or of two the one that moves the span less (the start on a tie); d when none snaps.
double shift(double a, double b, double d, const std::function<double(double)>& snap);

}  // namespace tarvi::Snapping
