/*
 * Draws the blocks of a lane, finds the one under a point, fills its menu and turns a press into a
 * move, a resize or a click. Painting and hit testing share LaneBlock::frame, so they agree on
 * where a block lies. LaneBlockDrag copies the block at the press and reports changes through the
 * block's move callback; it expects any number of moved calls and then one released, each with the
 * whole distance since the press.
 */
#include "app/Window/Timeline/LaneBlock.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/TimelineGeometry.h"
#include "app/Window/Timeline/TimelineStyle.h"
#include "app/Window/Controls/ShapedText.h"

namespace tarvi {

namespace {

constexpr double blockRadius = 3;
constexpr double labelPadding = 3;
constexpr double mutedOpacity = 0.4;
constexpr double fillOpacity = 0.85;

}  // namespace

// At scale 50, a block from 3 s lasting 2 s lies at x = 150 and is 99 wide, one point short of a
// neighbour starting at 5 s.
QRectF LaneBlock::frame(double scale, double rowTop) const {
    return {start * scale, rowTop + top, std::max(length * scale - 1, narrowest), height};
}

// x counts from the block's left edge. Only the right end resizes, and the zone is measured from
// the true end, not from the frame's narrowed width.
bool LaneBlock::resizes(double x, double scale) const { return resizable && x > length * scale - resizeZone; }

void LaneBlock::paint(QPainter& painter, const QRectF& frame, bool picked, bool inspectingTimeline) const {
    // The opacity applies to fill, outline and label alike, and is set back to 1 at the end for
    // the next block.
    painter.setOpacity(muted == true ? mutedOpacity : 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TimelineStyle::brush(Theme::faded(color, fillOpacity)));
    painter.drawRoundedRect(frame, blockRadius, blockRadius);
    painter.setBrush(Qt::NoBrush);
    if (picked) {
        painter.setPen(TimelineStyle::pen(Theme::faded(Theme::picked(), inspectingTimeline ? 1 : 0.5), 2));
        painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), blockRadius - 1, blockRadius - 1);
    } else {
        painter.setPen(TimelineStyle::pen(Theme::faded(Theme::line(), 0.6)));
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), blockRadius - 0.5, blockRadius - 0.5);
    }
    const double room = frame.width() - 2 * labelPadding;
    if (room > 0 && !label.isEmpty()) {
        // The layout is keyed by width alone, so a block with a different label has to be made
        // anew.
        if (room != textWidth_) {
            textWidth_ = room;
            text_.setText(QFontMetricsF(TimelineStyle::blockFont()).elidedText(ShapedText::prefix(label), Qt::ElideRight, room));
            text_.setTextFormat(Qt::PlainText);
            text_.prepare(QTransform(), TimelineStyle::blockFont());
        }
        TimelineStyle::useFont(painter, TimelineStyle::blockFont());
        painter.setPen(TimelineStyle::pen(Theme::text()));
        painter.drawStaticText(QPointF(frame.left() + labelPadding, frame.center().y() - text_.size().height() / 2),
                               text_);
    }
    painter.setOpacity(1.0);
}

void LaneBlock::fillMenu(QMenu& menu, Editor& editor) const {
    const bool picked = editor.isPicked(pick);
    const std::size_t count = editor.timelinePicks().size();
    // The count is taken when the menu is filled, while the removal acts on what is picked when it
    // is chosen.
    const QString remove = picked && count >= 2 ? QStringLiteral("Remove %1 Items").arg(count) : QStringLiteral("Remove");
    menu.addAction(remove, [&editor, pick = pick] {
        // A block outside the selection becomes the sole pick first, so the other picked items are
        // not removed in its place.
        if (!editor.isPicked(pick)) editor.setPicks({pick});
        editor.removePicked();
    });
    if (toggleMute)
        menu.addAction(muted == true ? QStringLiteral("Unmute") : QStringLiteral("Mute"), [toggle = toggleMute] { toggle(); });
}

void paintBlocks(QPainter& painter, const std::vector<LaneBlock>& blocks, double rowTop, double scale, double from,
                 double to, const Editor& editor) {
    const bool inspectingTimeline = editor.inspecting() == Inspecting::timeline;
    for (const LaneBlock& block : blocks) {
        const QRectF frame = block.frame(scale, rowTop);
        // Later blocks are painted over earlier ones, which is why blockAt searches from the back.
        if (frame.right() < from || frame.left() > to) continue;
        block.paint(painter, frame, editor.isPicked(block.pick), inspectingTimeline);
    }
}

// The result points into the vector and is valid only until the vector changes; it is null where
// no block lies.
const LaneBlock* blockAt(const std::vector<LaneBlock>& blocks, double x, double y, double rowTop, double scale) {
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        if (block->frame(scale, rowTop).contains(x, y)) return &*block;
    return nullptr;
}

// edge_ and wasPicked_ are worked out from block_, so block_ must be declared before them in the
// class. wasPicked_ is read before the press can change the selection, as released needs the
// earlier state.
LaneBlockDrag::LaneBlockDrag(Editor& editor, LaneBlock block, double x, double scale)
    : editor_(editor),
      block_(std::move(block)),
      scale_(scale),
      edge_(block_.resizes(x, scale)),
      wasPicked_(editor.isPicked(block_.pick)) {
    if (!wasPicked_) editor_.clickOnTimeline(block_.pick);
    editor_.beginDrag(block_.name);
}

double LaneBlockDrag::snap(double time) const { return editor_.snapped(time, scale_, block_.pick.id); }

void LaneBlockDrag::moved(double dx) {
    // Movement within the click reach changes nothing, so a slightly shaky click does not shift
    // the block.
    if (!(std::abs(dx) > LaneBlock::clickReach) || !TimelineGeometry::usable(scale_) || !block_.move) return;
    const double d = dx / scale_;
    const double s0 = block_.start;
    const double l0 = block_.length;
    if (edge_) {
        // The end is snapped and the start stays: from 2 s with length 3, a drag of 1 s whose end
        // snaps to 6.1 gives length 4.1.
        block_.move(std::nullopt, std::max(snap(s0 + l0 + d) - s0, LaneBlock::shortest));
        return;
    }
    const double shift = TimelineGeometry::snappedShift(s0, s0 + l0, d, [this](double time) { return snap(time); });
    // Both values derive from the start at the press, so repeated calls do not accumulate. A start
    // of 1 with a shift of −3 stops at 0.
    block_.move(std::max(s0 + shift, 0.0), std::nullopt);
}

void LaneBlockDrag::released(double dx) {
    // This runs for a plain click too, because the constructor has already begun the drag.
    editor_.endDrag(block_.name);
    if (std::abs(dx) > LaneBlock::clickReach) return;
    const UiPort::Modifiers held = editor_.ui().modifiers();
    // A plain click on one of several picked items narrows the selection to it; waiting for the
    // release lets a real drag keep the selection. A command-click is passed on here only if the
    // block was picked before, since otherwise the press already did so.
    if (!held.shift && !held.command && editor_.timelinePicks().size() >= 2)
        editor_.setPicks({block_.pick});
    else if (held.command && wasPicked_)
        editor_.clickOnTimeline(block_.pick);
}

}  // namespace tarvi
