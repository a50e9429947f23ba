#pragma once

#include <optional>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "app/Editor/Pick.h"
#include "app/Window/Timeline/TimelineGeometry.h"

class QPainter;

namespace tarvi {

class Editor;

// A press on the track's background, behind the rows: a click clears the timeline picks; a drag
// of 4 points or more draws a box and picks what it covers in the rows it spans, in addition to
// the picks it started with when Ctrl or Shift was held as it began. Points are in track
// coordinates. Main thread only.
class BoxSelection {
public:
    // How far the pointer must go before a press becomes a box.
    static constexpr double leastDrag = 4;

    void pressed(QPointF point);
    // The pointer moved to `point` with the button down. Returns whether the box changed.
    bool moved(Editor& editor, QPointF point, const std::vector<TimelineGeometry::Band>& bands, double scale);
    // The button came up: a press that drew no box is a click. Returns whether a box was shown.
    bool released(Editor& editor);

    // Whether a press on the background is under way.
    bool pressing() const { return pressed_.has_value(); }
    // The box on show; none unless a background drag is under way.
    const std::optional<QRectF>& box() const { return box_; }

    // Draws a box: a faint fill of the picked colour inside a one-point border of it.
    static void paint(QPainter& painter, const QRectF& box);

private:
    std::optional<QPointF> pressed_;
    std::optional<QRectF> box_;
    // The picks kept from before the box.
    std::vector<Pick> before_;
};

}  // namespace tarvi
