#pragma once

#include <string>
#include <string_view>

namespace tarvi::TerminalText {

// The text as it may be written to a terminal: every C0 control character but line feed and tab,
// DEL, every C1 control character and the bidirectional embeddings, overrides and isolates
// (U+202A–U+202E, U+2066–U+2069) written as an escape ("\u001b", "\u009b", "\u202e"), and a stray
// byte that a terminal of eight-bit controls would take for one as "\x9b", so that nothing a text
// holds can drive the terminal it is printed on or turn the text after it around. Everything else
// passes as it is.
std::string escaped(std::string_view text);

// As escaped, the line breaks (line feed, U+2028, U+2029) escaped too: for a text a project stores,
// printed inside one line of the program's own, which it must neither end nor add to.
std::string escapedInLine(std::string_view text);

}  // namespace tarvi::TerminalText
