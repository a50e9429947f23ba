#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvi::playbook {

// The characters of a playbook text, one user-perceived character each: a base code point with
// the combining marks that follow it. Parameter names and numerals are runs of such characters,
// so a letter with an accent stays one letter of a name.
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

// Splits UTF-8 text into characters; a byte that is not UTF-8 stands as one character of its own.
std::vector<Character> characters(std::string_view text);

// Whether a code point is a letter, mark or number (a Unicode alphanumeric).
bool isAlphanumeric(char32_t c);

}  // namespace tarvi::playbook
