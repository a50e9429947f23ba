#pragma once

#include <string>
#include <string_view>

namespace tarvi::TextEdges {

// What trimming takes off: white space (space separators and tab), or also line breaks
// (line feed, vertical tab, form feed, carriage return, U+0085 and the line and paragraph
// separators).
enum class Blanks { whiteSpace, whiteSpaceAndLineBreaks };

// The text without the blanks at both ends. The text must be valid UTF-8.
std::string_view trimmed(std::string_view text, Blanks blanks);

// Whether the first (last) user-perceived character of valid UTF-8 text is plain ASCII: a single
// scalar below 128 that no mark joins, or a carriage return and line feed pair. False when the
// text is empty.
bool startsWithAscii(std::string_view text);
bool endsWithAscii(std::string_view text);

}  // namespace tarvi::TextEdges
