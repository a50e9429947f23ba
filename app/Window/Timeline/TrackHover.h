#pragma once

#include <optional>

namespace tarvi {

class Editor;

// The pointer hovering over the track: where the blade (or the skimmer) stands, and the skim of
// the video player that follows it. Every x is a track x (time × scale). Main thread only.
class TrackHover {
public:
    // With the blade and Alt held, the blade moves only this part of the way to the pointer.
    static constexpr double slowBlade = 0.125;

    // The pointer moved to track x over a video `length` seconds long. Sets the blade position
    // (snapped with the blade tool) and, while skimming is on, no gesture is under way and both
    // players are paused, skims the video player there. Nothing at a scale that turns no x into
    // a time.
    void moved(Editor& editor, double x, double scale, double length, bool gestureUnderWay);
    // The pointer left the track: the blade position goes, and the video player returns to where
    // a skim began.
    void left(Editor& editor);

    // The x of the blade or skimmer line; none while the pointer is away.
    const std::optional<double>& bladeX() const { return bladeX_; }
    // Whether the dashed blade line shows on the picture row.
    bool showsBlade(const Editor& editor) const;
    // Whether the skimmer line shows over the rows.
    bool showsSkimmer(const Editor& editor, bool gestureUnderWay) const;
    // Whether the blade lens shows (the video must also have a cut under the blade).
    bool showsLens(const Editor& editor) const;

private:
    std::optional<double> bladeX_;
};

}  // namespace tarvi
