#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Window/Timeline/CaptionRow.h"

namespace tarvi {

class Editor;

// A press on a caption block and the drag that follows it, to the release. The middle of a block
// moves its whole line; a handle retimes the line's start or end, or, between two pieces of a
// line, moves where they meet. Each movement is worked out from the line as it was at the press
// and the whole translation since, never from the previous movement, and the editor's drag is
// opened only once the pointer has moved more than 2 points sideways, so a click leaves no step.
// Main thread only.
class CaptionBlockDrag {
public:
    // A horizontal movement up to this is a click and changes nothing.
    static constexpr double clickReach = 2;

    // The press `x` points from the block's left edge: picks the caption when it is not picked,
    // unless its line is in no transcript (then it can be neither picked nor moved).
    CaptionBlockDrag(Editor& editor, const CaptionRow& row, const CaptionBlock& block, double x, double scale);

    // The pointer moved `dx` points sideways since the press.
    void moved(double dx);
    // The release `dx` points from the press: a click narrows or drops picks; the drag, when
    // anything changed, becomes one step.
    void released(double dx);

    CaptionBlock::Edge edge() const { return edge_; }

private:
    // The line's span in source seconds and its pieces as they were at the press.
    struct Origin {
        double lo = 0;
        double hi = 0;
        std::vector<CaptionCue> pieces;
    };

    const std::string& stepName() const;
    // The grabbed piece's index among the pieces at the press, when it is among them.
    std::optional<std::size_t> grabbed() const;
    // The shift of `d` seconds as snapping pulls the grabbed piece's edges.
    double snapped(double d) const;
    // Applies the snapped shift `s` to the line, live.
    void move(double s) const;
    void movePieces(double s) const;
    void finish();

    Editor& editor_;
    CaptionCue cue_;
    Pick pick_;
    CaptionBlock::Edge edge_;
    double scale_;
    std::optional<Origin> origin_;
    bool wasPicked_ = false;
};

}  // namespace tarvi
