#include "platform/media/Orientation.h"

#include <cmath>

extern "C" {
#include <libavutil/display.h>
}

namespace tarvi {

Orientation Orientation::fromDisplayMatrix(const std::int32_t matrix[9]) {
    Orientation orientation;
    // A negative determinant of the 2×2 part means the matrix mirrors; FFmpeg's rotation reading
    // assumes a pure rotation, so undo the mirror before asking for the angle.
    const double a = matrix[0], b = matrix[1], c = matrix[3], d = matrix[4];
    std::int32_t unmirrored[9];
    for (int i = 0; i < 9; ++i) unmirrored[i] = matrix[i];
    if (a * d - b * c < 0) {
        orientation.mirrored = true;
        unmirrored[0] = -unmirrored[0];
        unmirrored[3] = -unmirrored[3];
    }
    // av_display_rotation_get answers counter-clockwise degrees; NaN for a degenerate matrix.
    const double counterClockwise = av_display_rotation_get(unmirrored);
    if (!std::isfinite(counterClockwise)) return orientation;
    // The matrix turns first and mirrors after; mirroring first reverses the turn.
    const double clockwise = orientation.mirrored ? counterClockwise : -counterClockwise;
    const double quarters = std::round(clockwise / 90.0);
    const long turns = static_cast<long>(std::fmod(quarters, 4.0));
    orientation.quarterTurns = static_cast<int>((turns + 4) % 4);
    return orientation;
}

}  // namespace tarvi
