/*
 * Turns a press, its movements and its release on the empty track into timeline picks. pressed_
 * marks a gesture under way and box_ tells a drag from a click, so pressed must come first;
 * without it moved and released do nothing. Each change of the box sets the editor's picks anew.
 */
#include "app/Window/Timeline/BoxSelection.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <QPainter>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/TimelineStyle.h"

namespace tarvi {

namespace {

void followTimeline(Editor& editor) {
    if (editor.inspecting() != Inspecting::timeline) editor.setInspecting(Inspecting::timeline);
}

}  // namespace

void BoxSelection::pressed(QPointF point) {
    pressed_ = point;
    box_.reset();
}

bool BoxSelection::moved(Editor& editor, QPointF point, const std::vector<TimelineGeometry::Band>& bands,
                         double scale) {
    if (!pressed_) return false;
    const QPointF p = *pressed_;
    // The distance counts only until the box exists: going 3 across and 2 down is about 3.6 and
    // still a click, but a box once begun may shrink below 4.
    if (!box_ && std::hypot(point.x() - p.x(), point.y() - p.y()) < leastDrag) return false;
    if (!box_) {
        followTimeline(editor);
        const UiPort::Modifiers held = editor.ui().modifiers();
        before_ = held.command || held.shift ? editor.timelinePicks() : std::vector<Pick>{};
    }
    const QRectF box(QPointF(std::min(p.x(), point.x()), std::min(p.y(), point.y())),
                     QPointF(std::max(p.x(), point.x()), std::max(p.y(), point.y())));
    if (box == box_) return false;
    box_ = box;

    // Starting from the earlier picks each time, not from the last result, lets items drop out
    // again when the box shrinks.
    std::vector<Pick> picks = before_;
    const auto from = TimelineGeometry::time(box.left(), scale);
    const auto to = TimelineGeometry::time(box.right(), scale);
    if (from && to) {
        std::set<TimelineRow> covered;
        // Both comparisons are strict, so a row that the box merely touches at its edge is not
        // covered.
        for (const TimelineGeometry::Band& band : bands)
            if (band.top < box.bottom() && box.top() < band.bottom) covered.insert(band.row);
        for (Pick& pick : editor.picks(*from, *to, covered))
            if (std::ranges::find(before_, pick) == before_.end()) picks.push_back(std::move(pick));
    }
    // When either edge has no time, this sets just the picks kept from before.
    editor.setPicks(std::move(picks));
    return true;
}

bool BoxSelection::released(Editor& editor) {
    if (!pressed_) return false;
    pressed_.reset();
    if (box_) {
        box_.reset();
        return true;
    }
    followTimeline(editor);
    editor.setMorePicked({});
    editor.setPicked(std::nullopt);
    return false;
}

void BoxSelection::paint(QPainter& painter, const QRectF& box) {
    painter.fillRect(box, Theme::faded(Theme::picked(), 0.1));
    constexpr double border = 1;
    painter.setPen(TimelineStyle::pen(Theme::picked(), border));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(border / 2, border / 2, -border / 2, -border / 2));
}

}  // namespace tarvi
