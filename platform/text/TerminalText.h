#pragma once

#include <string>
#include <string_view>

namespace tarvi::TerminalText {

// The text as it may be written to a terminal: every C0 control character but line feed and tab,
// DEL and every C1 control character written as an escape ("\u001b", "\u009b"), and a stray byte
// that a terminal of eight-bit controls would take for one as "\x9b", so that nothing a text holds
// can drive the terminal it is printed on. Everything else passes as it is.
std::string escaped(std::string_view text);

}  // namespace tarvi::TerminalText
