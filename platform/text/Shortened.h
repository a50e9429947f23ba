#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/Breaks.h"

namespace tarvi::Breaks {

// The text itself, or, when its shapedPrefix is shorter, that prefix with "…" after it: a stored
// text of any length bounded for showing, the same as the text for every real one of at most
// `most` characters. Costs the same however long the text is.
inline std::string shortened(std::string_view text, std::size_t most) {
    const std::string_view shown = shapedPrefix(text, most);
    return shown.size() < text.size() ? std::string(shown) + "…" : std::string(text);
}

}  // namespace tarvi::Breaks
