#include <gtest/gtest.h>

#include "platform/text/TextEdges.h"
#include "platform/text/Unicode.h"
#include "platform/text/Utf8Repair.h"

namespace tarvi {
namespace {

TEST(Unicode, TrimsWhiteSpaceIncludingLineBreaks) {
    EXPECT_EQ(Unicode::trimWhiteSpace("\n\u00A0line \r\n"), "line");
    EXPECT_EQ(Unicode::trimWhiteSpace("\u2028\u0085x\u2029\u3000"), "x");
    EXPECT_EQ(Unicode::trimWhiteSpace(" \n\t "), "");
    EXPECT_EQ(Unicode::trimHorizontalSpace("\n line \r\n"), "\n line \r\n");
}

TEST(TextEdges, TellsAsciiCharactersAtTheEnds) {
    EXPECT_TRUE(TextEdges::startsWithAscii("hello"));
    EXPECT_TRUE(TextEdges::endsWithAscii("hello"));
    EXPECT_TRUE(TextEdges::startsWithAscii("\r\nx"));
    // A control character stands alone: a combining mark after it does not join it.
    EXPECT_TRUE(TextEdges::startsWithAscii("\t\u0301x"));
    EXPECT_TRUE(TextEdges::endsWithAscii("x\r\n"));
    EXPECT_FALSE(TextEdges::startsWithAscii(""));
    EXPECT_FALSE(TextEdges::endsWithAscii(""));
    EXPECT_FALSE(TextEdges::startsWithAscii("สวัสดี"));
    EXPECT_FALSE(TextEdges::endsWithAscii("ครับ"));
    // "e" with a combining acute accent is one character, and not an ASCII one.
    EXPECT_FALSE(TextEdges::startsWithAscii("e\u0301t\u00E9"));
    EXPECT_TRUE(TextEdges::endsWithAscii("caf\u00E9s"));
}

TEST(Utf8Repair, ReplacesIllFormedBytesOnly) {
    EXPECT_EQ(repairUtf8("ok \xE0\xB8\x81"), "ok \xE0\xB8\x81");
    EXPECT_EQ(repairUtf8("a\xFF" "b"), "a\uFFFD" "b");
    EXPECT_EQ(repairUtf8("\xE0\xB8"), "\uFFFD");
}

}  // namespace
}  // namespace tarvi
