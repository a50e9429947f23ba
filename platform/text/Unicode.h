#pragma once

#include <cstddef>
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

// The Unicode scalars of a UTF-8 text in order; a malformed byte reads as U+FFFD.
std::vector<char32_t> scalars(std::string_view text);
// The first scalar at or after `offset`, and where the next begins.
char32_t scalarAt(std::string_view text, std::size_t offset, std::size_t* next);

// Character classes by their Unicode properties.
bool isWhiteSpace(char32_t c);          // White_Space, line breaks included
bool isHorizontalSpace(char32_t c);     // U+0009 and the space separators (Zs)
bool isPunctuation(char32_t c);         // general category P
bool isSymbol(char32_t c);              // general category S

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

// The text without horizontal space at either end (line breaks stay).
std::string_view trimHorizontalSpace(std::string_view text);
// The text in capitals, by the root locale's full case mapping.
std::string upper(std::string_view text);

}  // namespace tarvi::Unicode
