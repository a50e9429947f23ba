#pragma once

namespace tarvi {

// Whether a client of the X server named by DISPLAY holds its pointer now: a press's hold on the
// window it landed on until the release, or a window manager's while it moves a window, which
// it lets go only once it has taken the release. Told by asking for the pointer and letting it go
// at once, so it is asked only while no pointer events are being sent. False when the server
// cannot be reached. For tests under tests/support/private-display.
bool pointerHeld();

}  // namespace tarvi
