#pragma once

#include <cstdint>

namespace tarvi {

// How a track's stored pictures must be turned to stand upright, read from its display matrix:
// an optional mirror across the vertical axis, then a number of quarter turns clockwise. Phone
// footage stores its pictures sideways with such a matrix. Other angles are taken to the nearest
// quarter turn.
struct Orientation {
    int quarterTurns = 0;  // 0…3, clockwise
    bool mirrored = false;

    // Nothing to do: the stored picture is already upright.
    bool isIdentity() const { return quarterTurns == 0 && !mirrored; }
    // Whether width and height trade places on the way to the screen.
    bool swapsSides() const { return quarterTurns % 2 == 1; }

    // Reads FFmpeg's 3×3 display matrix (16.16 fixed point, row-major).
    static Orientation fromDisplayMatrix(const std::int32_t matrix[9]);

    bool operator==(const Orientation&) const = default;
};

}  // namespace tarvi
