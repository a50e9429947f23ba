#pragma once

#include "platform/graphics/Image.h"

namespace tarvi::graphics {

// Blurs spread a picture: its extent grows by the reach of the blur (an infinite extent stays
// infinite). Outside its extent a picture is transparent, so clamp a picture's edges first
// (`Image::clampedToExtent`) and crop back after, to keep its edges from darkening.

// A Gaussian blur of the given sigma in pixels; a sigma not above 0 leaves the picture as is.
Image gaussianBlur(const Image& image, double sigma);
// A glow: the picture lightened (screen) by its own blur of the radius, by the intensity.
Image bloom(const Image& image, double radius, double intensity);
// Streaks towards the centre, as of a zoom during the exposure; `amount` is how far (longer
// for larger amounts and farther from the centre).
Image zoomBlur(const Image& image, Point centre, double amount);
// Streaks along a direction (radians, counter-clockwise from the x-axis), `radius` pixels
// either way.
Image motionBlur(const Image& image, double radius, double angle);

}  // namespace tarvi::graphics
