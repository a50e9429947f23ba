#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QRectF>
#include <QStaticText>

#include "app/Editor/Pick.h"
#include "core/Format/Project.h"
#include "core/Render/CaptionCue.h"

class QMenu;
class QPainter;

namespace tarvi {

class Editor;

// The block of one caption cue on the captions row: a rounded block from the cue's start to its
// end holding its text, dimmed when the cue is hidden and fuller when it is big. Blocks wider than
// 18 points carry a 6-point handle at each end that retimes that end; the rest of the block moves
// the whole line. Positions are in track coordinates, the block 3 points below its row's top.
struct CaptionBlock {
    // Which part of a block a press grabbed.
    enum class Edge { start, end, middle };

    static constexpr double top = 3;
    static constexpr double height = 18;
    static constexpr double narrowest = 2;
    // A block this wide or narrower has no handles.
    static constexpr double handlesAbove = 18;
    static constexpr double handleWidth = 6;

    explicit CaptionBlock(CaptionCue shown) : cue(std::move(shown)) {}

    CaptionCue cue;

    // The line, and for a piece split by hand the piece: such a piece is picked by itself.
    Pick pick() const;
    // max((end − start) × scale − 1, 2) wide, leaving a hairline between neighbours.
    QRectF frame(double scale, double rowTop) const;
    // The part grabbed by a press `x` points from the block's left edge.
    Edge edgeAt(double x, double scale) const;
    void paint(QPainter& painter, const QRectF& frame, bool picked, bool inspectingTimeline) const;

private:
    // The text shortened to the width it was last drawn in.
    mutable QStaticText text_;
    mutable double textWidth_ = -1;
};

// The captions row of the open video: a block per caption cue, worked out when the project or the
// open video changes and never while painting. Main thread only.
class CaptionRow {
public:
    // A line is never retimed shorter than this, in seconds.
    static constexpr double shortestLine = 0.1;

    CaptionRow() = default;
    explicit CaptionRow(std::vector<CaptionCue> cues);

    // The line's own span in seconds of its source: the caption override's times where set, else
    // the transcript line's, at least 0.1 s long; nothing when no transcript has the line.
    static std::optional<std::pair<double, double>> times(const Project& project, const Video& video, const Uuid& line);

    // The latest start and the earliest end that leave a line 0.1 s long however the difference
    // of the two rounds.
    static double latestStart(double end);
    static double earliestEnd(double start);

    const std::vector<CaptionBlock>& blocks() const { return blocks_; }
    // Every cue of the row on the cue's line, in row order.
    std::vector<CaptionCue> siblings(const CaptionCue& cue) const;

    // Draws the blocks that meet the x range from `from` to `to`, later ones over earlier ones.
    void paint(QPainter& painter, double rowTop, double scale, double from, double to, const Editor& editor) const;
    // The topmost block under a point of track coordinates, or null.
    const CaptionBlock* blockAt(double x, double y, double rowTop, double scale) const;
    // Fills the context menu of a block: "Reset Timing".
    static void fillMenu(QMenu& menu, Editor& editor, const CaptionBlock& block);

private:
    // The blocks that may meet the x range, as [first, last): cues are not sorted once retimed,
    // so the running latest end and the least start still to come bound the search.
    std::pair<std::size_t, std::size_t> between(double from, double to, double scale) const;

    std::vector<CaptionBlock> blocks_;
    std::vector<double> latestEnd_;
    std::vector<double> earliestStart_;
};

}  // namespace tarvi
