#pragma once

#include <cstddef>
#include <optional>
#include <variant>

#include "platform/system/Uuid.h"

namespace tarvi {

class Editor;

// A press on the picture row becomes one of four gestures, chosen where the pointer went down: a
// trim of one edge of a cut, a slip of its footage, a move of the cut to another place, or a blade
// click. Trims and slips edit the project live inside an open editor drag and end in one step;
// a move is only drawn until the release; a blade click splits at the release. Every x is a track
// x (time × scale) and the scale is the one of the press throughout. Main thread only.
class TrackGesture {
public:
    struct Trim {
        Uuid cut;
        bool start = true;
        // The edge's source time at the press.
        double from = 0;
    };
    struct Slip {
        Uuid cut;
        // The cut's source start at the press.
        double from = 0;
    };
    struct Move {
        Uuid cut;
        // The horizontal distance dragged, in points.
        double by = 0;
        // The insertion index under the pointer.
        std::size_t place = 0;
    };
    struct Click {
        // The video time to split at.
        double time = 0;
    };
    using Kind = std::variant<Trim, Slip, Move, Click>;

    // Chooses the gesture for a press at x; none where no cut lies (which also clears the
    // editor's last pick) or where the scale cannot turn an x into a time. A trim or slip opens
    // its editor drag and picks the cut.
    static std::optional<TrackGesture> begin(Editor& editor, double x, double scale);
    // The click on the picture row at x: picks the cut there (or clears the picks) and seeks.
    static void pick(Editor& editor, double x, double scale);
    // A release with no gesture under way: seeks to the press.
    static void seek(Editor& editor, double x, double scale);

    const Kind& kind() const { return kind_; }
    double scale() const { return scale_; }
    // Whether the pane's scale is held while this gesture lasts.
    bool freezesScale() const { return std::holds_alternative<Trim>(kind_) || std::holds_alternative<Slip>(kind_); }
    // The move under way, if the gesture is one.
    const Move* moving() const { return std::get_if<Move>(&kind_); }

    // The pointer is `dx` points right of the press, at track x `x`.
    void moved(Editor& editor, double dx, double x);
    // The pointer came up; `pressX` is the x of the press.
    void released(Editor& editor, double pressX) const;

private:
    TrackGesture(Kind kind, double scale) : kind_(std::move(kind)), scale_(scale) {}

    Kind kind_;
    double scale_;
};

}  // namespace tarvi
