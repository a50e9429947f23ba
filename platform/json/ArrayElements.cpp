/*
 * Cuts the text of a JSON array into its elements in one forward scan, leaving the elements
 * themselves unparsed. arrayElements finds the opening bracket, then endOfElement locates each
 * element's end, jumping over strings so that brackets and commas inside them do not count. The
 * results are views into the caller's text, which must outlive them.
 */
#include "platform/json/ArrayElements.h"

#include <cstddef>

namespace tarvi::json {

namespace {

constexpr std::size_t none = std::string_view::npos;

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t skipWhiteSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && isWhiteSpace(text[at])) ++at;
    return at;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t begin = skipWhiteSpace(text, 0);
    std::size_t end = text.size();
    while (end > begin && isWhiteSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The index just past the string that opens at text[at] (a quote), or none when it is not closed.
std::size_t pastString(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        // Skipping the escaped character keeps \" from closing the string.
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return none;
}

// The index of the comma or closing bracket that ends the element starting at text[at], or none.
std::size_t endOfElement(std::string_view text, std::size_t at) {
    // Both bracket kinds share one count, so a mismatched pair such as [1} passes here and is left
    // to the element's parser.
    int depth = 0;
    std::size_t i = at;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            i = pastString(text, i);
            if (i == none) return none;
            continue;
        }
        if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            // At depth 0 a ] closes the outer array, while a } has no opener.
            if (depth == 0) return c == ']' ? i : none;
            --depth;
        } else if (c == ',' && depth == 0) {
            return i;
        }
        ++i;
    }
    return none;
}

}  // namespace

std::optional<std::vector<std::string_view>> arrayElements(std::string_view text) {
    std::size_t at = skipWhiteSpace(text, 0);
    if (at == text.size() || text[at] != '[') return std::nullopt;
    std::vector<std::string_view> elements;
    at = skipWhiteSpace(text, at + 1);
    // The empty array needs its own branch because the loop refuses empty elements, which is how
    // [1,] and [,1] are rejected.
    if (at < text.size() && text[at] == ']') {
        ++at;
    } else {
        for (;;) {
            const std::size_t end = endOfElement(text, at);
            if (end == none) return std::nullopt;
            const auto element = trimmed(text.substr(at, end - at));
            if (element.empty()) return std::nullopt;
            elements.push_back(element);
            // For [1, [2,3]] the first pass yields 1 and the second yields [2,3], whose inner
            // comma lies at depth 1.
            at = end + 1;
            if (text[end] == ']') break;
        }
    }
    if (skipWhiteSpace(text, at) != text.size()) return std::nullopt;
    return elements;
}

}  // namespace tarvi::json
