#include <gtest/gtest.h>

#include "platform/text/TextEdges.h"
#include "platform/text/Utf8Repair.h"

namespace tarvi {
namespace {

using TextEdges::Blanks;

TEST(TextEdges, TrimsWhiteSpaceAndOptionallyLineBreaks) {
    struct Case {
        std::string text;
        Blanks blanks;
        std::string expected;
    };
    const Case cases[] = {
        {"  hello world\t", Blanks::whiteSpace, "hello world"},
        {"\u00A0\u3000สวัสดี\u2009", Blanks::whiteSpace, "สวัสดี"},
        {"\n line \r\n", Blanks::whiteSpace, "\n line \r\n"},
        {"\n line \r\n", Blanks::whiteSpaceAndLineBreaks, "line"},
        {"\u2028\u0085x\u2029", Blanks::whiteSpaceAndLineBreaks, "x"},
        {" \n\t ", Blanks::whiteSpaceAndLineBreaks, ""},
        {"", Blanks::whiteSpace, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TextEdges::trimmed(c.text, c.blanks), c.expected) << c.text;
}

TEST(TextEdges, TellsAsciiCharactersAtTheEnds) {
    EXPECT_TRUE(TextEdges::startsWithAscii("hello"));
    EXPECT_TRUE(TextEdges::endsWithAscii("hello"));
    EXPECT_TRUE(TextEdges::startsWithAscii("\r\nx"));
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
