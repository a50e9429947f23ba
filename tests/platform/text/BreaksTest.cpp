/*
 * Pins how text is cut into characters and words, and how single scalars are classed, trimmed and
 * case-mapped. The Breaks tests compare counts, spans or prefixes with expected values, and one of
 * them compares the ASCII path with the general rules for every pair of ASCII characters. The long
 * inputs are generated, so that prefixes and limits are tested on characters far larger than real
 * ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Breaks.h"
#include "platform/text/Unicode.h"

namespace tarvi {
namespace {

// Spans hold byte offsets into the UTF-8 text, so they can cut it directly.
std::vector<std::string> texts(std::string_view text, const std::vector<Unicode::Span>& spans) {
    std::vector<std::string> out;
    for (const auto& s : spans) out.emplace_back(text.substr(s.begin, s.size()));
    return out;
}

TEST(Breaks, CountsCharactersAsGraphemeClusters) {
    // Scalars that form one visible character count once: the family is three emoji and two
    // joiners, yet gives 1.
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0}, {"abc", 3}, {"e\u0301", 1}, {"👍🏽", 1}, {"👨‍👩‍👧", 1}, {"กำ", 1}, {"ไทย", 3}, {"\r\n", 1},
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(Breaks::characterCount(text), count) << text;
}

// ASCII texts are split without the break iterator; a non-ASCII letter after them, which joins
// nothing before it, makes the iterator split the same bytes.
TEST(Breaks, AsciiCharactersAreTheOnesTheBreakRulesGive) {
    for (int first = 0; first < 0x80; ++first) {
        for (int second = 0; second < 0x80; ++second) {
            // Built from a list of chars, so a NUL is an ordinary character here. The closing
            // carriage return breaks before everything but a line feed, which keeps the letter
            // appended below a character of its own.
            const std::string ascii{static_cast<char>(first), static_cast<char>(second), 'a', '\r'};
            std::vector<Unicode::Span> byRules = Breaks::characters(ascii + "\u00e9");
            // Drops the span of the appended letter, leaving those of the ASCII text.
            byRules.pop_back();
            ASSERT_EQ(Breaks::characters(ascii), byRules) << first << ' ' << second;
            ASSERT_EQ(Breaks::characterCount(ascii), byRules.size()) << first << ' ' << second;
        }
    }
}

std::string repeated(std::string_view piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// Real texts are cut by characters; a character no real text holds ends the prefix inside it.
TEST(Breaks, TheShapedPrefixIsTheFirstCharactersBoundedInBytes) {
    const std::string zalgo = "e" + repeated("\u0301", 30);
    // A mark takes two bytes, so the 123 bytes expected of this character are the letter and 61
    // whole marks.
    const std::string marked = "e" + repeated("\u0301", 1'500'000);
    // A joiner and an emoji take 3 + 4 bytes, so the expected 123 bytes are the first emoji and 17
    // joined ones: 4 + 17 * 7.
    const std::string joined = "\U0001F600" + repeated("\u200d\U0001F600", 400'000);
    const struct {
        const char* name;
        std::string text;
        // Counted in characters, not bytes: with 3, the family, the letter with its 30 marks and
        // the Thai syllable all stay whole.
        std::size_t most;
        std::string prefix;
    } cases[] = {
        {"short", "abc", 5, "abc"},
        {"empty", "", 5, ""},
        {"cut by characters", "👨‍👩‍👧" + zalgo + "กำxyz", 3, "👨‍👩‍👧" + zalgo + "กำ"},
        {"crlf is one character", "a\r\nb", 2, "a\r\n"},
        {"a letter under a million marks", "ab" + marked, 40, "ab" + marked.substr(0, 123)},
        {"an endless joined emoji", joined, 40, joined.substr(0, 123)},
        {"none", "abc", 0, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(Breaks::shapedPrefix(each.text, each.most), each.prefix);
    }
}

TEST(Breaks, OverlongCharactersCarryMoreThanThirtyMarks) {
    EXPECT_FALSE(Breaks::overlong("e" + repeated("\u0301", 30)));
    EXPECT_TRUE(Breaks::overlong("e" + repeated("\u0301", 31)));
    // Joiners and emoji are not marks, so a long joined sequence is not overlong.
    EXPECT_FALSE(Breaks::overlong("\U0001F600" + repeated("\u200d\U0001F600", 100)));
}

TEST(Breaks, WordPiecesCoverTheTextWithSpacesAndPunctuationApart) {
    const std::string text = "Hello, world!";
    EXPECT_EQ(texts(text, Breaks::wordPieces(text, "th")),
              (std::vector<std::string>{"Hello", ",", " ", "world", "!"}));
}

TEST(Breaks, ThaiWithoutSpacesBreaksAtDictionaryWords) {
    const std::string text = "สวัสดีครับผมชื่อสมชาย";
    const auto pieces = texts(text, Breaks::wordPieces(text, "th"));
    // Only the first word is pinned; the pieces joined must give the text back, so nothing is lost
    // or repeated.
    ASSERT_GE(pieces.size(), 3u);
    EXPECT_EQ(pieces.front(), "สวัสดี");
    std::string joined;
    for (const auto& p : pieces) joined += p;
    EXPECT_EQ(joined, text);
}

TEST(Unicode, ClassesFollowTheUnicodeProperties) {
    EXPECT_TRUE(Unicode::isWhiteSpace(U'\n'));
    EXPECT_TRUE(Unicode::isWhiteSpace(U'\u00A0'));
    EXPECT_FALSE(Unicode::isHorizontalSpace(U'\n'));
    EXPECT_TRUE(Unicode::isHorizontalSpace(U'\u3000'));
    EXPECT_TRUE(Unicode::isPunctuation(U'—'));
    EXPECT_TRUE(Unicode::isPunctuation(U'«'));
    // Unicode classes the dollar sign as a currency symbol, not as punctuation.
    EXPECT_FALSE(Unicode::isPunctuation(U'$'));
    EXPECT_TRUE(Unicode::isSymbol(U'$'));
    EXPECT_TRUE(Unicode::isSymbol(U'😀'));
    EXPECT_FALSE(Unicode::isSymbol(U'a'));
}

TEST(Unicode, TrimsSpacesAndTabsButNotLineBreaks) {
    EXPECT_EQ(Unicode::trimHorizontalSpace(" \t a b\u3000\t"), "a b");
    EXPECT_EQ(Unicode::trimHorizontalSpace("a\n"), "a\n");
    EXPECT_EQ(Unicode::trimHorizontalSpace(" \t "), "");
    EXPECT_EQ(Unicode::upper("don't straße"), "DON'T STRASSE");
    EXPECT_EQ(Unicode::lower("My ÄÖ Style"), "my äö style");
}

TEST(Unicode, FindsTextWhateverItsCase) {
    // Found only if ß is folded to two letters; mapping letter by letter would miss it.
    EXPECT_TRUE(Unicode::containsIgnoringCase("Die Straße hier", "STRASSE"));
    EXPECT_TRUE(Unicode::containsIgnoringCase("Hello World", "o w"));
    EXPECT_TRUE(Unicode::containsIgnoringCase("abc", ""));
    EXPECT_FALSE(Unicode::containsIgnoringCase("Hello", "help"));
}

}  // namespace
}  // namespace tarvi
