#include "platform/text/TextEdges.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tarvi::TextEdges {

namespace {

int32_t lengthOf(std::string_view text) { return static_cast<int32_t>(text.size()); }

bool isBlank(UChar32 c, Blanks blanks) {
    if (c == U'\t' || u_charType(c) == U_SPACE_SEPARATOR) return true;
    if (blanks == Blanks::whiteSpace) return false;
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Whether a scalar following another one belongs to the same character.
bool extendsThePrevious(UChar32 c) {
    const auto kind = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK;
}

bool isControl(UChar32 c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string_view trimmed(std::string_view text, Blanks blanks) {
    const char* bytes = text.data();
    int32_t start = 0;
    while (start < lengthOf(text)) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, lengthOf(text), c);
        if (!isBlank(c, blanks)) break;
        start = next;
    }
    int32_t end = lengthOf(text);
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (!isBlank(c, blanks)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

bool startsWithAscii(std::string_view text) {
    if (text.empty() || static_cast<unsigned char>(text[0]) >= 0x80) return false;
    // Control characters, carriage return included, never take marks.
    if (text.size() == 1 || isControl(static_cast<unsigned char>(text[0]))) return true;
    int32_t next = 1;
    UChar32 c;
    U8_NEXT(text.data(), next, lengthOf(text), c);
    return !extendsThePrevious(c);
}

bool endsWithAscii(std::string_view text) {
    if (text.empty() || static_cast<unsigned char>(text.back()) >= 0x80) return false;
    if (text.size() == 1) return true;
    int32_t previous = lengthOf(text) - 1;
    UChar32 c;
    U8_PREV(text.data(), 0, previous, c);
    // A prepended mark (some Brahmic and Arabic signs) joins the scalar after it.
    return u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK) != U_GCB_PREPEND;
}

}  // namespace tarvi::TextEdges
