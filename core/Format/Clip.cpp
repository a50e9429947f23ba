#include "core/Format/Clip.h"

#include "core/Format/Tags.h"

namespace tarvi {

namespace {

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The code point whose UTF-8 bytes are text[begin, end).
char32_t decode(std::string_view text, std::size_t begin, std::size_t end) {
    const auto lead = static_cast<unsigned char>(text[begin]);
    char32_t value = lead < 0x80 ? lead : lead < 0xE0 ? lead & 0x1F : lead < 0xF0 ? lead & 0x0F : lead & 0x07;
    for (std::size_t i = begin + 1; i < end; ++i) value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return value;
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
        std::size_t next = begin + 1;
        while (next < text.size() && isContinuation(text[next])) ++next;
        if (!isBlank(decode(text, begin, next))) break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t previous = end - 1;
        while (previous > begin && isContinuation(text[previous])) --previous;
        if (!isBlank(decode(text, previous, end))) break;
        end = previous;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

std::string Clip::tag() const {
    std::string tag = "C";
    tag += Tags::twoDigits(number);
    if (part) tag += *part;
    return tag;
}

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
