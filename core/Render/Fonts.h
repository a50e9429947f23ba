#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/type/Font.h"

namespace tarvi::Fonts {

// The family that stands in for the original platform's rounded system design: the last
// fallback of every caption font.
inline constexpr std::string_view roundedFamily = "Quicksand";

// The names of a comma-separated list of families, in order, duplicates kept: each piece trimmed
// of spaces and tabs (line breaks stay), empty pieces dropped.
std::vector<std::string> listed(std::string_view families);

// The font for a comma-separated list of family names (spaces and tabs around each trimmed,
// empty names dropped): the installed ones in order, then the rounded family; only the rounded
// family when none is installed. Always answers a font.
type::Font font(std::string_view families, double weight, double size);

}  // namespace tarvi::Fonts
