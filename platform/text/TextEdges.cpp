#include "platform/text/TextEdges.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/text/Unicode.h"

namespace tarvi::TextEdges {

namespace {

int32_t lengthOf(std::string_view text) { return static_cast<int32_t>(text.size()); }

// Whether a scalar following another one belongs to the same character.
bool extendsThePrevious(UChar32 c) {
    const auto kind = u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK;
}

}  // namespace

bool startsWithAscii(std::string_view text) {
    if (text.empty() || static_cast<unsigned char>(text[0]) >= 0x80) return false;
    // Control characters, carriage return included, never take marks.
    if (text.size() == 1 || Unicode::isControl(static_cast<unsigned char>(text[0]))) return true;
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
