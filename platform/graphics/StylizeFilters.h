#pragma once

#include "platform/graphics/Image.h"

namespace tarvi::graphics {

// Square blocks `scale` pixels wide, laid out from the centre, each the colour the picture has
// at the block's middle. Keeps the extent; a scale below 1 leaves the picture as is.
Image pixellate(const Image& image, Point centre, double scale);
// Darkens towards the corners of the picture's extent: by up to `intensity` × ½ at the
// corners, the dark part reaching further in for larger radii. Infinite pictures stay as is.
Image vignette(const Image& image, double intensity, double radius);
// A comic-book look: flat, stronger colours with dark lines along edges.
Image comic(const Image& image);

}  // namespace tarvi::graphics
