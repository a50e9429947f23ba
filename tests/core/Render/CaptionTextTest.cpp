/*
 * Checks how CaptionText cleans caption text, divides it into words and pieces, and limits what is
 * laid out. Words and units come back as spans, which the texts helper turns into strings by
 * cutting them out of the same text they were made from, while pieces and laid-out text are
 * compared directly. The Thai cases check that cuts land on word edges in writing that has no
 * spaces.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Render/CaptionText.h"
#include "platform/text/Breaks.h"

namespace tarvi {
namespace {

// The spans must have been made from this very text: begin and size count bytes in it, not
// characters, and Thai letters take three bytes each in UTF-8.
std::vector<std::string> texts(std::string_view text, const std::vector<Unicode::Span>& spans) {
    std::vector<std::string> out;
    for (const auto& s : spans) out.emplace_back(text.substr(s.begin, s.size()));
    return out;
}

// An aside becomes one space, so "Okay [laughs] so" keeps the spaces on both sides and ends up
// with three. It runs from the first opening bracket to the first closing one, which leaves "c]"
// behind when brackets are nested, and it may span a newline. An opening bracket that is never
// closed stays as text.
TEST(CaptionText, SaidRemovesAsidesAndTrimsSpacesAndTabs) {
    const std::pair<const char*, const char*> cases[] = {
        {"[music]", ""},
        {"Okay [laughs] so", "Okay   so"},
        {"a [b", "a [b"},
        {"x [a [b] c] y", "x   c] y"},
        {"end\t", "end"},
        {"end\n", "end\n"},
        {"[a\nb] left (aside)", "left (aside)"},
    };
    for (const auto& [text, said] : cases) EXPECT_EQ(CaptionText::said(text), said) << text;
}

TEST(CaptionText, PunctuationAttachesToTheWordBeforeIt) {
    const std::string text = "Hello, world!";
    // Units cover the space between words as well, while words leave it out.
    EXPECT_EQ(texts(text, CaptionText::units(text, 24)), (std::vector<std::string>{"Hello,", " ", "world!"}));
    EXPECT_EQ(texts(text, CaptionText::words(text)), (std::vector<std::string>{"Hello,", "world!"}));
    // A mark after a space, or at the very start, has no word directly before it and stands as a
    // word of its own.
    EXPECT_EQ(texts("a - b", CaptionText::words("a - b")), (std::vector<std::string>{"a", "-", "b"}));
    EXPECT_EQ(texts("...so", CaptionText::words("...so")), (std::vector<std::string>{"...", "so"}));
}

TEST(CaptionText, ThaiBreaksAtWordsAndKeepsShortLatinRunsWhole) {
    const std::string thai = "วันนี้อากาศดีมาก";
    const auto words = texts(thai, CaptionText::words(thai));
    EXPECT_GE(words.size(), 3u);
    EXPECT_EQ(words.front(), "วัน");
    // The repetition mark stays with its word.
    const std::string repeated = "เด็กๆ เล่น";
    EXPECT_EQ(texts(repeated, CaptionText::words(repeated)).front(), "เด็กๆ");
    // A Latin phrase in Thai text is one unit while it has at most 24 characters.
    const std::string phrase = "ซื้อ iPhone 15 Pro ใหม่";
    EXPECT_EQ(texts(phrase, CaptionText::words(phrase)), (std::vector<std::string>{"ซื้อ", "iPhone 15 Pro", "ใหม่"}));
    // The first two runs and their space make 21 characters. Adding a space and the third would
    // make 32, over the limit of 24, so the third becomes its own unit.
    const std::string longer = "ซื้อ aaaaaaaaaa bbbbbbbbbb cccccccccc ใหม่";
    EXPECT_EQ(texts(longer, CaptionText::words(longer)),
              (std::vector<std::string>{"ซื้อ", "aaaaaaaaaa bbbbbbbbbb", "cccccccccc", "ใหม่"}));
    // Without Thai scalars Latin words are never joined.
    EXPECT_EQ(CaptionText::words("iPhone 15 Pro").size(), 3u);
}

TEST(CaptionText, PiecesCutNearTheTargetBesideSpaces) {
    // The 43 characters are cut into 19 and 23, and the space at the cut belongs to neither piece.
    EXPECT_EQ(CaptionText::pieces("the quick brown fox jumps over the lazy dog", 24),
              (std::vector<std::string>{"the quick brown fox", "jumps over the lazy dog"}));
    // Without a place to break, a word stays whole even at three times the target.
    const std::string word(30, 'w');
    EXPECT_EQ(CaptionText::pieces(word, 10), (std::vector<std::string>{word}));
    // Text that fits the target comes back untouched, its outer spaces included, and empty text
    // still gives one piece.
    EXPECT_EQ(CaptionText::pieces(" exactly ten ", 13), (std::vector<std::string>{" exactly ten "}));
    EXPECT_EQ(CaptionText::pieces("", 24), (std::vector<std::string>{""}));
    EXPECT_EQ(CaptionText::pieces("   ", 1), (std::vector<std::string>{"   "}));
}

TEST(CaptionText, ThaiWithoutSpacesIsCutAtWordBoundaries) {
    const std::string text = "วันนี้อากาศดีมากเราจะไปเที่ยวทะเลกันนะครับ";
    const auto pieces = CaptionText::pieces(text, 12);
    ASSERT_GE(pieces.size(), 2u);
    std::string joined;
    for (const auto& piece : pieces) joined += piece;
    EXPECT_EQ(joined, text);
    const auto words = texts(text, CaptionText::words(text));
    // Every cut falls between two words.
    std::size_t at = 0;
    // The last piece is left out because it ends with the text and not at a cut. Adding up word
    // sizes gives true offsets just because this text has no spaces for words to skip.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        at += pieces[i].size();
        std::size_t edge = 0;
        bool onEdge = false;
        for (const auto& w : words) onEdge |= (edge += w.size()) == at;
        EXPECT_TRUE(onEdge) << pieces[i];
    }
}

// "e" under this many combining acute accents: one character of megabytes.
std::string letterUnderMarks(std::size_t marks) {
    std::string text = "e";
    for (std::size_t i = 0; i < marks; ++i) text += "\u0301";
    return text;
}

TEST(CaptionText, PicturesLayOutRealTextsWholeAndOthersByABoundedStart) {
    const std::string longest(CaptionText::mostLaidOut, 'a');
    for (const std::string& real : {std::string("Ça va? ไปไหนมา 👩‍👩‍👧 é"), longest})
        EXPECT_EQ(CaptionText::laidOut(real), real);
    // One character over the limit brings the ellipsis, which is added after the full allowance.
    EXPECT_EQ(CaptionText::laidOut(longest + "b"), longest + "…");
    // Each mark is two bytes, so this is 3,000,001 bytes in a single character, and cutting
    // between characters alone could not shorten it.
    const std::string marked = CaptionText::laidOut(letterUnderMarks(1'500'000));
    EXPECT_TRUE(marked.starts_with("e\u0301"));
    EXPECT_TRUE(marked.ends_with("…"));
    EXPECT_LE(marked.size(), Breaks::longestCharacter + std::string("…").size());
}

}  // namespace
}  // namespace tarvi
