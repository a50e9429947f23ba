#pragma once

#include <QImage>
#include <QRect>

namespace tarvi {

// The whole screen of the X server named by DISPLAY, as a person sees it; a null image when the
// server cannot be reached or gives no picture. For tests under tests/support/private-display,
// whose own program draws offscreen.
QImage grabScreen();

// The picture's pixels in the colour of the ring round the control with the keys (the theme's
// focus colour, give or take the smoothing of its corners), as an image of the same size: white
// where they are.
QImage ringOn(const QImage& picture);
// The smallest rectangle round the marked pixels within the area (the whole image when none is
// given), empty when there is none.
QRect ringFrame(const QImage& marks, const QRect& within = {});

}  // namespace tarvi
