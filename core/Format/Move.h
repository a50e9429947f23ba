#pragma once

#include <optional>
#include <string>

namespace tarvi {

// Where an item sits in the output frame. Every component is optional; what an absent one means
// is decided where the item is drawn.
struct Placement {
    // Centre across, as a fraction of the frame width from the left edge.
    std::optional<double> x;
    // Centre down, as a fraction of the frame height from the top edge.
    std::optional<double> y;
    std::optional<double> scale;
    // Degrees, clockwise as seen.
    std::optional<double> rotation;

    bool operator==(const Placement&) const = default;
};

// How a caption's or an overlay's placement changes over the item's span.
struct Move {
    std::optional<Placement> from;
    // Absent: the item stays at `from` for its whole span.
    std::optional<Placement> to;
    // The easing curve's name (see Ease::named).
    std::optional<std::string> ease;
    // A caption's entrance and exit, in place of its style's.
    std::optional<std::string> enter;
    std::optional<std::string> exit;

    // The placement at a progress (0 at the start of the span, 1 at its end; clamped, and a
    // progress that is not a number counts as 0). A component only `from` has holds still; one
    // only `to` has moves from its neutral value (x, y 0.5, scale 1, rotation 0). Allocates
    // nothing: it runs for every drawn item of every frame.
    Placement placement(double progress) const;

    bool operator==(const Move&) const = default;
};

}  // namespace tarvi
