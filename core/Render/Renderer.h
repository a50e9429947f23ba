#pragma once

#include "platform/graphics/Image.h"

namespace tarvi::Renderer {

// The picture with all four channels multiplied by the opacity held within 0…1: on
// premultiplied colour an even fade. Never fails.
graphics::Image fade(const graphics::Image& image, double opacity);

}  // namespace tarvi::Renderer
