#pragma once

#include <optional>

namespace tarvi {

// A rectangle on a source picture, in fractions of its width and height from the top-left corner.
struct Box {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    bool operator==(const Box&) const = default;
};

// A point on a source picture, in fractions from the top-left corner.
struct Spot {
    double x = 0;
    double y = 0;

    bool operator==(const Spot&) const = default;
};

// Where a source's content and speaker's face lie in its picture. The records accept any
// numbers; the viewer keeps what it writes inside the picture.
struct Framing {
    // Where the content (for a stream, the screen) is; the whole picture by default.
    Box content{0, 0, 1, 1};
    // Where the speaker's face is; the lower right of the picture by default.
    Box face{0.6, 0.44, 0.38, 0.56};
    // The share of a vertical frame's height the content panel takes in the split layout.
    double split = 0.5;
    // Where the speaker's eyes are; absent when not set.
    std::optional<Spot> eyes;

    bool operator==(const Framing&) const = default;
};

}  // namespace tarvi
