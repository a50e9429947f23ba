#pragma once

#include <optional>
#include <string_view>

#include "platform/graphics/Rgba.h"

namespace tarvi::Colour {

// The colour of a hexadecimal text: six digits RRGGBB (opaque) or eight RRGGBBAA (alpha last),
// any number of "#" at either end; none for anything else.
std::optional<graphics::Rgba> hex(std::string_view text);
// Opaque white and fully transparent black, made once and shared.
const graphics::Rgba& white();
const graphics::Rgba& clear();

}  // namespace tarvi::Colour
