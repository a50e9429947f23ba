#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvi::playbook {

// One user-perceived character (grapheme cluster) of a playbook text and its first code point,
// which decides its class. Parameter names and numerals are runs of such characters, so a letter
// with an accent stays one letter of a name.
struct Character {
    std::string text;  // UTF-8
    char32_t base = 0;

    bool isLetter() const;
    // A number character in the Unicode sense: decimal digits, but also other numerals.
    bool isNumber() const;
    bool isWhitespace() const;
    // A letter, a number character or "_": what a "$name" is made of.
    bool isNameCharacter() const { return isLetter() || isNumber() || base == U'_'; }
};

// Splits UTF-8 text into characters. Thread-safe.
std::vector<Character> characters(std::string_view text);

// Whether a code point is a letter, mark or number (a Unicode alphanumeric).
bool isAlphanumeric(char32_t c);

}  // namespace tarvi::playbook
