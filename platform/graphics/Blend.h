#pragma once

#include "platform/graphics/Image.h"

namespace tarvi::graphics {

// How a picture meets the one under it. Colours are premultiplied; the separable modes are
// those of the PDF and W3C compositing rules, `addition` adds the premultiplied components,
// `maximum` takes the larger of each premultiplied component.
enum class BlendMode { sourceOver, multiply, screen, overlay, softLight, addition, maximum };

// The top picture blended onto the bottom one; the extent holds both.
Image blend(const Image& top, const Image& bottom, BlendMode mode);

// The picture where the mask is white, the background where it is black, mixed in between by
// the mask's luminance (transparent mask pixels count as black). The extent is the picture's
// and the background's together.
Image blendWithMask(const Image& image, const Image& mask, const Image& background);

}  // namespace tarvi::graphics
