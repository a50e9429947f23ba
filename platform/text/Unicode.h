#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvi::Unicode {

// A part of a UTF-8 text, in bytes from its start: [begin, end).
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t size() const { return end - begin; }
    bool operator==(const Span&) const = default;
};

// The scalar that begins at `offset` of a UTF-8 text (a malformed byte reads as U+FFFD), and
// where the next begins.
char32_t scalarAt(std::string_view text, std::size_t offset, std::size_t* next);

// Character classes by their Unicode properties.
bool isWhiteSpace(char32_t c);          // White_Space, line breaks included
bool isHorizontalSpace(char32_t c);     // U+0009 and the space separators (Zs)
bool isLetter(char32_t c);              // general category L
bool isNumber(char32_t c);              // general category N: digits, but also other numerals
bool isPunctuation(char32_t c);         // general category P
bool isSymbol(char32_t c);              // general category S
bool isMark(char32_t c);                // general category M: combining marks
bool isControl(char32_t c);             // general category Cc: the C0 controls, DEL and the C1 controls

// Every scalar of the text passes the test (true for an empty text).
template <typename Test>
bool all(std::string_view text, Test test) {
    for (std::size_t at = 0; at < text.size();)
        if (!test(scalarAt(text, at, &at))) return false;
    return true;
}
template <typename Test>
bool any(std::string_view text, Test test) {
    for (std::size_t at = 0; at < text.size();)
        if (test(scalarAt(text, at, &at))) return true;
    return false;
}

// Whether the text shows nothing: every scalar is white space (line breaks included), a control
// character, or one that is invisible by default (zero-width spaces and joiners, the byte order
// mark, direction marks); true for the empty text. The one rule for a text that says nothing.
bool blank(std::string_view text);

// The text without horizontal space at either end (line breaks stay).
std::string_view trimHorizontalSpace(std::string_view text);
// The text without white space, line breaks included, at either end.
std::string_view trimWhiteSpace(std::string_view text);
// The text in capitals, by the root locale's full case mapping.
std::string upper(std::string_view text);
std::string lower(std::string_view text);
// The text case-folded in full ("Straße" and "STRASSE" both give "strasse"), for comparing
// texts without regard to case; valid UTF-8 whatever the input.
std::string folded(std::string_view text);
// Whether `part` occurs in the text when both are case-folded ("STRASSE" is found in
// "Straße"); an empty part occurs in every text.
bool containsIgnoringCase(std::string_view text, std::string_view part);

}  // namespace tarvi::Unicode
