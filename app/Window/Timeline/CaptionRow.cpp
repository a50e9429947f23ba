/*
 * Lays out, paints and hit-tests the caption blocks of the timeline. A CaptionRow is built once
 * from its cues and prepares two arrays of bounds, from which between narrows painting and
 * hit-testing to a short run of blocks by binary search. Each block derives its frame from the
 * scale, and its handles, painting and hits all use that frame. The static timing helpers give the
 * length limits that caption drags keep to.
 */
#include "app/Window/Timeline/CaptionRow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include "app/Editor/Editor.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/TimelineStyle.h"
#include "app/Window/Controls/ShapedText.h"

namespace tarvi {

namespace {

constexpr double radius = 3;
constexpr double textInset = 3;
constexpr double hiddenOpacity = 0.35;
constexpr double bigFill = 0.95;
constexpr double plainFill = 0.6;

}  // namespace

Pick CaptionBlock::pick() const {
    // A piece is named only when the line was split by hand; otherwise the pick stands for the
    // whole line.
    if (!cue.byHand || !cue.piece) return Pick::caption(cue.line);
    return Pick::caption(cue.line, static_cast<int>(std::clamp<std::int64_t>(*cue.piece, 0, std::numeric_limits<int>::max())));
}

QRectF CaptionBlock::frame(double scale, double rowTop) const {
    // The point taken off the width leaves a gap between blocks that follow on directly. A cue
    // from 2.0 to 2.5 at a scale of 40 starts at 80 and is 19 wide.
    return {cue.start * scale, rowTop + top, std::max((cue.end - cue.start) * scale - 1, narrowest), height};
}

CaptionBlock::Edge CaptionBlock::edgeAt(double x, double scale) const {
    const double width = frame(scale, 0).width();
    // A narrow block has no handles, so that it can still be grabbed by its middle and moved.
    if (!(width > handlesAbove)) return Edge::middle;
    if (x < handleWidth) return Edge::start;
    if (x >= width - handleWidth) return Edge::end;
    return Edge::middle;
}

void CaptionBlock::paint(QPainter& painter, const QRectF& frame, bool picked, bool inspectingTimeline) const {
    painter.setOpacity(cue.hidden ? hiddenOpacity : 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TimelineStyle::brush(Theme::faded(Theme::caption(), cue.big ? bigFill : plainFill)));
    painter.drawRoundedRect(frame, radius, radius);
    const double room = frame.width() - 2 * textInset;
    if (room > 0 && !cue.text.empty()) {
        // Eliding and preparing the text is repeated only when the room changes, as on a zoom;
        // scrolling reuses the prepared text.
        if (room != textWidth_) {
            textWidth_ = room;
            const QString text = ShapedText::prefix(cue.text);
            text_.setText(QFontMetricsF(TimelineStyle::captionFont()).elidedText(text, Qt::ElideRight, room));
            text_.setTextFormat(Qt::PlainText);
            text_.prepare(QTransform(), TimelineStyle::captionFont());
        }
        TimelineStyle::useFont(painter, TimelineStyle::captionFont());
        painter.setPen(TimelineStyle::pen(Theme::text()));
        painter.drawStaticText(QPointF(frame.left() + textInset, frame.center().y() - text_.size().height() / 2), text_);
    }
    if (picked) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(TimelineStyle::pen(Theme::faded(Theme::picked(), inspectingTimeline ? 1 : 0.5), 2));
        painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
    // The painter is shared with whatever is drawn next, which must not inherit a hidden cue's
    // faintness.
    painter.setOpacity(1.0);
}

CaptionRow::CaptionRow(std::vector<CaptionCue> cues) {
    blocks_.reserve(cues.size());
    latestEnd_.reserve(cues.size());
    // latestEnd_ holds the latest end up to each block and earliestStart_ the earliest start from
    // it onwards. Ends of 3, 7, 5 give 3, 7, 7 and starts of 1, 4, 2 give 1, 2, 2. Neither ever
    // falls, so both can be searched by halves even when blocks overlap or are out of order.
    double latest = -std::numeric_limits<double>::infinity();
    for (CaptionCue& cue : cues) {
        latest = std::max(latest, cue.end);
        latestEnd_.push_back(latest);
        blocks_.emplace_back(std::move(cue));
    }
    earliestStart_.resize(blocks_.size());
    double earliest = std::numeric_limits<double>::infinity();
    for (std::size_t i = blocks_.size(); i > 0; --i) {
        earliest = std::min(earliest, blocks_[i - 1].cue.start);
        earliestStart_[i - 1] = earliest;
    }
}

std::optional<std::pair<double, double>> CaptionRow::times(const Project& project, const Video& video, const Uuid& line) {
    const Line* found = nullptr;
    for (const auto& [source, transcript] : project.transcripts) {
        const auto& lines = transcript->lines;
        const auto match = std::ranges::find(lines, line, &Line::id);
        if (match != lines.end()) {
            found = &*match;
            break;
        }
    }
    if (!found) return std::nullopt;
    // The video's own start and end each replace the transcript's separately, so a line may take
    // one from either.
    const CaptionLine* own = video.look ? video.look->captions.line(line) : nullptr;
    const double start = own && own->start ? *own->start : found->start;
    const double end = own && own->end ? *own->end : found->end;
    // An own start can lie past the transcript's end, so the end is pushed to keep the shortest
    // length.
    return std::pair{start, std::max(end, earliestEnd(start))};
}

// The plain subtraction can round so that end - start comes out a hair under shortestLine, and a
// caller testing that length would then refuse the line; stepping down makes the test hold.
double CaptionRow::latestStart(double end) {
    double start = end - shortestLine;
    // Only finite times step, by a unit of the last place or two.
    while (std::isfinite(start) && end - start < shortestLine)
        start = std::nextafter(start, -std::numeric_limits<double>::infinity());
    return start;
}

double CaptionRow::earliestEnd(double start) {
    double end = start + shortestLine;
    while (std::isfinite(end) && end - start < shortestLine)
        end = std::nextafter(end, std::numeric_limits<double>::infinity());
    return end;
}

// Gives the pieces in the order of the row, which the drag relies on to tell first from last.
std::vector<CaptionCue> CaptionRow::siblings(const CaptionCue& cue) const {
    std::vector<CaptionCue> same;
    for (const CaptionBlock& block : blocks_)
        if (block.cue.line == cue.line) same.push_back(block.cue);
    return same;
}

// Returns a half-open run of indices holding every block that can touch the span, though some in
// it may not, so callers still test each frame. With the bounds 3, 7, 7 and 1, 2, 2 at a scale of
// 10, a span of 40 to 45 gives 1 to 3: the first block ends too early.
std::pair<std::size_t, std::size_t> CaptionRow::between(double from, double to, double scale) const {
    if (!(scale > 0) || !std::isfinite(scale)) return {0, 0};
    // A block reaches at most 2 points past its end, and starts at its start.
    const auto first = std::ranges::lower_bound(latestEnd_, (from - CaptionBlock::narrowest) / scale);
    const auto last = std::ranges::upper_bound(earliestStart_, to / scale);
    const auto begin = static_cast<std::size_t>(first - latestEnd_.begin());
    const auto end = static_cast<std::size_t>(last - earliestStart_.begin());
    // In a gap between blocks the search can put the end before the beginning; the larger of the
    // two makes that an empty run.
    return {begin, std::max(begin, end)};
}

void CaptionRow::paint(QPainter& painter, double rowTop, double scale, double from, double to,
                       const Editor& editor) const {
    const bool inspectingTimeline = editor.inspecting() == Inspecting::timeline;
    const auto [first, last] = between(from, to, scale);
    for (std::size_t i = first; i < last; ++i) {
        const CaptionBlock& block = blocks_[i];
        const QRectF frame = block.frame(scale, rowTop);
        if (frame.right() < from || frame.left() > to) continue;
        block.paint(painter, frame, editor.isPicked(block.pick()), inspectingTimeline);
    }
}

const CaptionBlock* CaptionRow::blockAt(double x, double y, double rowTop, double scale) const {
    const auto [first, last] = between(x, x, scale);
    // Searched backwards because paint draws forwards: where blocks overlap, the later one lies on
    // top and takes the hit.
    for (std::size_t i = last; i > first; --i)
        if (blocks_[i - 1].frame(scale, rowTop).contains(x, y)) return &blocks_[i - 1];
    return nullptr;
}

void CaptionRow::fillMenu(QMenu& menu, Editor& editor, const CaptionBlock& block) {
    // The line's id is copied, so the action does not depend on the block still existing when it
    // is chosen; the editor is held by reference and must outlive the menu.
    menu.addAction(QStringLiteral("Reset Timing"), [&editor, line = block.cue.line] { editor.resetCaptionTiming(line); });
}

}  // namespace tarvi
