#pragma once

#include <vector>

#include <QRectF>

#include "core/Format/Cut.h"
#include "core/Format/TimeRange.h"

class QPainter;

namespace tarvi {

// The stretches of a cut where nobody speaks, dimmed over its stills and waveform: each a black
// veil at 0.35, at least a point wide, where its source seconds fall in the cut.
struct Quiet {
    // Draws the stretches (source seconds) over the body (its left edge at the cut's start) where
    // they meet the track's x range from `from` to `to`.
    static void paint(QPainter& painter, const QRectF& body, const std::vector<TimeRange>& stretches, const Cut& cut,
                      double scale, double from, double to);
};

}  // namespace tarvi
