#include "core/Format/Clip.h"

#include "core/Format/Tags.h"

namespace tarvi {

namespace {

// Decodes the code point that ends before `end`, setting `begin` to where it starts; the
// caller only asks where a whole character ends.
char32_t codePointBefore(std::string_view text, std::size_t end, std::size_t& begin) {
    begin = end - 1;
    while (begin > 0 && (static_cast<unsigned char>(text[begin]) & 0xC0) == 0x80) --begin;
    const auto first = static_cast<unsigned char>(text[begin]);
    char32_t value = first < 0x80 ? first : first < 0xE0 ? first & 0x1F : first < 0xF0 ? first & 0x0F : first & 0x07;
    for (std::size_t i = begin + 1; i < end; ++i) value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return value;
}

char32_t codePointAt(std::string_view text, std::size_t begin, std::size_t& end) {
    end = begin + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    std::size_t start = 0;
    return codePointBefore(text, end, start);
}

// Spaces of every kind (the Unicode space separators) and the tab; line breaks are not blanks
// here.
bool isBlank(char32_t c) {
    return c == U'\t' || c == U' ' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view trimmedOfBlanks(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = 0;
        if (!isBlank(codePointAt(text, begin, next))) break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t previous = 0;
        if (!isBlank(codePointBefore(text, end, previous))) break;
        end = previous;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

std::string Clip::tag() const { return "C" + Tags::twoDigits(number) + part.value_or(""); }

std::string Clip::title(std::string_view otherwise) const {
    // Only the test for emptiness trims the described title; the name is shown trimmed.
    std::optional<std::string_view> described;
    if (summary && !trimmedOfBlanks(summary->title).empty()) described = summary->title;
    if (name) {
        const auto trimmedName = trimmedOfBlanks(*name);
        if (!trimmedName.empty()) return std::string(trimmedName) + " · " + (described ? std::string(*described) : tag());
    }
    return std::string(described.value_or(otherwise));
}

}  // namespace tarvi
