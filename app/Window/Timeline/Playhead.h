#pragma once

#include <QRectF>

class QPainter;

namespace tarvi {

// The marker of the video player's time: a five-sided head in the ruler whose point touches the
// ruler's bottom edge, and a thin line from there down through every row. It takes no pointer
// events. Positions are in track coordinates.
struct Playhead {
    static constexpr double width = 11;
    static constexpr double headTop = 6;
    static constexpr double headHeight = 12;
    static constexpr double lineWidth = 1.5;

    // The rectangle the playhead whose centre stands at x covers, down to `bottom`.
    static QRectF bounds(double x, double bottom);
    // Draws the playhead with its centre at x, its line down to `bottom`.
    static void paint(QPainter& painter, double x, double bottom);
};

}  // namespace tarvi
