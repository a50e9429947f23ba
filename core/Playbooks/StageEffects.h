#pragma once

#include <string_view>

#include "platform/graphics/Image.h"
#include "platform/graphics/Rgba.h"

namespace tarvi::Stage {

// The picture with one effect word applied ("mono", "blur", "tint:RRGGBB", …), compared whole and
// with its case; any other word leaves it unchanged. `held` drives the tape look's lines and grain.
graphics::Image apply(std::string_view word, const graphics::Image& picture, double held);
// The picture with the key colour's hue taken out (a green screen); unchanged without a cube.
graphics::Image chromaKey(const graphics::Image& picture, const graphics::Rgba& key);

}  // namespace tarvi::Stage
