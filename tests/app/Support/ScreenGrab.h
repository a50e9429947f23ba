#pragma once

#include <QImage>

namespace tarvi {

// The whole screen of the X server named by DISPLAY, as a person sees it; a null image when the
// server cannot be reached or gives no picture. For tests under tests/support/private-display,
// whose own program draws offscreen.
QImage grabScreen();

}  // namespace tarvi
