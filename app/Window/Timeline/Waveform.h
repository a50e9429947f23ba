#pragma once

#include <QColor>
#include <QRectF>

#include "core/Format/Cut.h"
#include "core/Intake/Loudness.h"

class QPainter;

namespace tarvi {

// The sound of a cut on the timeline's picture row: loudness bars every 2 points drawn from the
// source's loudness curve, in the band's area 2 points in from its top and bottom.
struct Waveform {
    // The bars' colour.
    static QColor colour();

    // Draws the bars of the band (its left edge at the cut's start) that meet the track's x range
    // from `from` to `to`; nothing while the curve is not measured or is empty.
    static void paint(QPainter& painter, const QRectF& band, const Loudness* loudness, const Cut& cut, double scale,
                      double from, double to);
};

}  // namespace tarvi
