/*
 * Checks which characters are escaped before text reaches a terminal. Both functions escape
 * controls and bidirectional overrides; the one for a single line escapes line breaks as well, but
 * leaves tabs.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/TerminalText.h"

namespace tarvi {
namespace {

TEST(TerminalText, ControlCharactersAreWrittenEscaped) {
    using namespace std::string_literals;
    // The bytes C2 9B decode to U+009B and are written as a scalar, while a lone 9B is written as
    // a byte. In the cut sequence E2 passes and only 9B is escaped. The s suffix keeps the text
    // after the embedded NUL.
    const struct {
        const char* name;
        std::string text;
        std::string written;
    } cases[] = {
        {"plain", "Launch day ✓ 👍🏽", "Launch day ✓ 👍🏽"},
        {"lines and tabs stay", "a\tb\nc", "a\tb\nc"},
        {"c0", "nul\0 bel\a esc\x1b[2J cr\r"s, "nul\\u0000 bel\\u0007 esc\\u001b[2J cr\\u000d"},
        {"del and c1", "del\x7f csi\xC2\x9B next\xC2\x85", "del\\u007f csi\\u009b next\\u0085"},
        {"a stray byte of an eight-bit control", "stray\x9B[31m", "stray\\x9b[31m"},
        {"a cut sequence", "cut\xE2\x9B", "cut\xE2\\x9b"},
        {"other malformed bytes pass", "latin \xE9t\xE9", "latin \xE9t\xE9"},
        {"the replacement character itself", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"bidirectional overrides and isolates", "a\u202Eb\u202Ac\u2066d\u2069e", "a\\u202eb\\u202ac\\u2066d\\u2069e"},
        {"marks beside them pass", "\u200F\u2065\u206A", "\u200F\u2065\u206A"},
    };
    for (const auto& each : cases) EXPECT_EQ(TerminalText::escaped(each.text), each.written) << each.name;
}

TEST(TerminalText, AStoredTextInALineHasItsLineBreaksEscapedToo) {
    EXPECT_EQ(TerminalText::escapedInLine("one\ntwo\u2028three\u2029four\tfive\u202E\x1b"),
              "one\\u000atwo\\u2028three\\u2029four\tfive\\u202e\\u001b");
}

}  // namespace
}  // namespace tarvi
