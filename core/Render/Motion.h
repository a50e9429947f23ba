#pragma once

#include <string_view>

namespace tarvi {

// Where an entering caption is at a moment, relative to its place: the entrance curves captions
// share.
struct Motion {
    // Frame pixels, positive to the right.
    double x = 0;
    // Frame pixels; a caption subtracts it from its distance from the top, so positive is up.
    double y = 0;
    double scale = 1;
    // Degrees, clockwise as seen.
    double rotation = 0;
    double opacity = 1;

    bool operator==(const Motion&) const = default;

    // The entrance named `name` at progress p (held within 0 … 1; not a number counts as 0) on a
    // frame of the size; an unknown name gives the neutral motion.
    static Motion enter(std::string_view name, double p, double width, double height);
    // The out-bounce curve: 0 → 1 with three shrinking bounces back to 1.
    static double bounce(double p);
};

}  // namespace tarvi
