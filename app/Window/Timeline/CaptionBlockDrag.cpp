/*
 * Carries one press on a caption block through to its release. The constructor picks the caption
 * and records the line in origin_; moved turns the pointer's distance into a snapped time shift
 * and passes it to move, which retimes the whole line, one end of it, or a meeting point between
 * pieces. An empty origin_ means there is nothing to drag, and moved and finish then return early.
 */
#include "app/Window/Timeline/CaptionBlockDrag.h"

#include <algorithm>
#include <cmath>

#include "app/Editor/Editor.h"
#include "app/Editor/UiPort.h"
#include "app/Window/Timeline/TimelineGeometry.h"

namespace tarvi {

namespace {

const std::string moveName = "Move Caption";
const std::string retimeName = "Retime Caption";

}  // namespace

CaptionBlockDrag::CaptionBlockDrag(Editor& editor, const CaptionRow& row, const CaptionBlock& block, double x,
                                   double scale)
    : editor_(editor), cue_(block.cue), pick_(block.pick()), edge_(block.edgeAt(x, scale)), scale_(scale) {
    const Video* video = editor_.video();
    const auto times = video ? CaptionRow::times(editor_.project(), *video, cue_.line) : std::nullopt;
    if (!times) return;
    // Read before the click below changes the picks; released needs to know how things stood
    // before the press.
    wasPicked_ = editor_.isPicked(pick_);
    if (!wasPicked_) editor_.clickOnTimeline(pick_);
    origin_ = Origin{times->first, times->second, row.siblings(cue_)};
}

const std::string& CaptionBlockDrag::stepName() const {
    return edge_ == CaptionBlock::Edge::middle ? moveName : retimeName;
}

std::optional<std::size_t> CaptionBlockDrag::grabbed() const {
    const auto& pieces = origin_->pieces;
    const auto found = std::ranges::find(pieces, cue_.piece, &CaptionCue::piece);
    if (found == pieces.end()) return std::nullopt;
    return static_cast<std::size_t>(found - pieces.begin());
}

void CaptionBlockDrag::moved(double dx) {
    // Written as a negated comparison so that a distance that is not a number is turned away too.
    if (!(std::abs(dx) > clickReach) || !origin_ || !TimelineGeometry::usable(scale_)) return;
    editor_.beginDrag(stepName());
    move(snapped(dx / scale_));
}

double CaptionBlockDrag::snapped(double d) const {
    const auto i = grabbed();
    const CaptionCue& c = i ? origin_->pieces[*i] : cue_;
    const auto snap = [&](double time) { return editor_.snapped(time, scale_, std::nullopt, cue_.line); };
    switch (edge_) {
        // The snapped time is turned back into a shift: an edge at 3.0 dragged by 0.46 and snapped
        // to 3.5 gives 0.5.
        case CaptionBlock::Edge::start: return snap(c.start + d) - c.start;
        case CaptionBlock::Edge::end: return snap(c.end + d) - c.end;
        case CaptionBlock::Edge::middle: break;
    }
    // The whole line moves by whichever edge of the grabbed piece snapped.
    return TimelineGeometry::snappedShift(c.start, c.end, d, snap);
}

void CaptionBlockDrag::move(double s) const {
    const double lo = origin_->lo;
    const double hi = origin_->hi;
    const std::size_t i = grabbed().value_or(0);
    const std::size_t n = origin_->pieces.size();
    // Each bound is held where the line stays 0.1 s long once the two are subtracted, so that a
    // line at its shortest can still be moved and an end dragged past the other stops there.
    if (edge_ == CaptionBlock::Edge::middle) {
        // The end is settled first and the start held against it, so that rounding in the two
        // additions cannot make a line of the shortest length fail the check below.
        const double end = hi + s;
        const double start = std::min(lo + s, CaptionRow::latestStart(end));
        if (end - start >= CaptionRow::shortestLine) editor_.retimeCaption(cue_.line, start, end);
    } else if (edge_ == CaptionBlock::Edge::start && i == 0) {
        // For a line from 2 to 5 dragged by 4, the start stops at about 4.9 instead of reaching 6.
        const double start = std::min(lo + s, CaptionRow::latestStart(hi));
        if (hi - start >= CaptionRow::shortestLine) editor_.retimeCaption(cue_.line, start, hi);
    } else if (edge_ == CaptionBlock::Edge::end && i + 1 == n) {
        const double end = std::max(hi + s, CaptionRow::earliestEnd(lo));
        if (end - lo >= CaptionRow::shortestLine) editor_.retimeCaption(cue_.line, lo, end);
    } else {
        movePieces(s);
    }
}

// The edge lies between two pieces: where they meet moves, as a share of the line's span.
void CaptionBlockDrag::movePieces(double s) const {
    const auto& pieces = origin_->pieces;
    if (pieces.empty()) return;
    const double a = pieces.front().start;
    const double b = pieces.back().end;
    if (!(a < b)) return;
    const double length = b - a;
    std::vector<double> meets;
    std::vector<std::string> texts;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        texts.push_back(pieces[k].text);
        // Pieces of 2 to 3 and 3 to 6 span 4 seconds and meet at a share of 0.25; a shift of 1
        // second adds 0.25, so they then meet at 0.5, which is 4 seconds.
        if (k + 1 < pieces.size()) meets.push_back((pieces[k].end - a) / length);
    }
    const std::size_t i = grabbed().value_or(0);
    // Entry k is where pieces k and k + 1 meet, so a start handle moves the entry before its piece
    // and an end handle the piece's own. The line's outer handles are dealt with in move.
    const std::size_t k = edge_ == CaptionBlock::Edge::start ? i - 1 : i;
    if (k >= meets.size()) return;
    meets[k] += s / length;
    editor_.retimePieces(cue_.line, texts, meets);
}

void CaptionBlockDrag::released(double dx) {
    if (!(std::abs(dx) > clickReach)) {
        const UiPort::Modifiers held = editor_.ui().modifiers();
        // Pressing one of several picked captions leaves them all picked, so narrowing to this one
        // waits until the release proves to be a click.
        if (!held.shift && !held.command && editor_.timelinePicks().size() >= 2) {
            editor_.setPicks({pick_});
            finish();
            return;
        }
        // The press passed no click on for a caption already picked, so a click with command held
        // is passed on here. One picked by this very press is left alone, or it would be clicked
        // twice.
        if (held.command && wasPicked_) editor_.clickOnTimeline(pick_);
    }
    finish();
}

void CaptionBlockDrag::finish() {
    if (!origin_) return;
    // Cleared first, so a second call finds nothing to end.
    origin_.reset();
    editor_.endDrag(stepName());
}

}  // namespace tarvi
