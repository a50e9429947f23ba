#pragma once

#include <string_view>

#include "platform/type/Font.h"

namespace tarvi::Fonts {

// The family that stands in for the original platform's rounded system design: the last
// fallback of every caption font.
inline constexpr std::string_view roundedFamily = "Quicksand";

// The font for a comma-separated list of family names (spaces and tabs around each trimmed,
// empty names dropped): the installed ones in order, then the rounded family; only the rounded
// family when none is installed. Always answers a font.
type::Font font(std::string_view families, double weight, double size);

}  // namespace tarvi::Fonts
