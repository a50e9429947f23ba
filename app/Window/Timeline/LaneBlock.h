#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include "app/Editor/Pick.h"

class QMenu;
class QPainter;

namespace tarvi {

class Editor;

// The block of one look item on a look row of the timeline (a shot, an overlay, a sound or a song):
// a coloured rounded block at the item's place, with a one-line label. The row that makes it says
// what the item is; the block only draws, answers hit tests and hands a drag's new start or length
// to the row's `move`. Positions are in track coordinates: the block starts at x = start × scale
// and lies `top` points below its row's top. Main thread only.
struct LaneBlock {
    // A new place during a drag: a start with no length, or a length with no start.
    using Move = std::function<void(std::optional<double> start, std::optional<double> length)>;

    // The last points of an item's span in which a press resizes it.
    static constexpr double resizeZone = 8;
    // A gesture that moved no further than this is a click and changes nothing.
    static constexpr double clickReach = 2;
    // The shortest length a resize asks for.
    static constexpr double shortest = 0.1;
    static constexpr double narrowest = 4;

    Pick pick;
    // Video seconds.
    double start = 0;
    double length = 0;
    QColor color;
    Move move;
    bool resizable = false;
    // The undo step a drag is committed under.
    std::string name;
    std::optional<bool> muted;
    // When given, the context menu offers Mute or Unmute.
    std::function<void()> toggleMute;
    QString label;
    // Where the block lies in its row, and how high it is.
    double top = 0;
    double height = 0;

    // The block drawn in a row whose top is at `rowTop`: max(length × scale − 1, 4) wide, leaving a
    // hairline between neighbours.
    QRectF frame(double scale, double rowTop) const;
    // Whether a press `x` points from the block's left edge resizes it: on a resizable block, in
    // the last 8 points of the item's span.
    bool resizes(double x, double scale) const;
    // Draws the block in its frame: fill, outline (picked or not), label and, muted, dimmed.
    void paint(QPainter& painter, const QRectF& frame, bool picked, bool inspectingTimeline) const;
    // Fills the context menu: Remove (or "Remove n Items" for one of several picks), then Mute or
    // Unmute when the row gives a mute action.
    void fillMenu(QMenu& menu, Editor& editor) const;

private:
    // The label shortened to the width it was last drawn in.
    mutable QStaticText text_;
    mutable double textWidth_ = -1;
};

// Draws the blocks of a row that meet the visible x range, later blocks over earlier ones.
void paintBlocks(QPainter& painter, const std::vector<LaneBlock>& blocks, double rowTop, double scale,
                 double from, double to, const Editor& editor);
// The topmost block under a point of track coordinates, or null.
const LaneBlock* blockAt(const std::vector<LaneBlock>& blocks, double x, double y, double rowTop, double scale);

// A press on a block and the drag that follows it, to the release. Each movement is worked out
// from the block as it was at the press and the whole translation since, never from the previous
// movement; the block picks on the press and the release decides what a click does.
class LaneBlockDrag {
public:
    // The press `x` points from the block's left edge: picks the item when it is not picked and
    // opens the editor's drag under the block's step name.
    LaneBlockDrag(Editor& editor, LaneBlock block, double x, double scale);

    // The pointer moved `dx` points sideways since the press.
    void moved(double dx);
    // The release `dx` points from the press: commits the drag as one step and, for a click,
    // narrows or drops picks.
    void released(double dx);

    bool resizing() const { return edge_; }

private:
    double snap(double time) const;

    Editor& editor_;
    LaneBlock block_;
    double scale_;
    bool edge_;
    bool wasPicked_;
};

}  // namespace tarvi
