#pragma once

#include <string_view>

namespace tarvi::TextEdges {

// Whether the first (last) user-perceived character of valid UTF-8 text is plain ASCII: a single
// scalar below 128 that no mark joins, or a carriage return and line feed pair. False when the
// text is empty.
bool startsWithAscii(std::string_view text);
bool endsWithAscii(std::string_view text);

}  // namespace tarvi::TextEdges
