/*
 * Classifies, trims and case-maps UTF-8 text with ICU's character data. Classification and
 * trimming walk the bytes one scalar at a time through scalarAt and copy nothing, so the trimmed
 * views point into the caller's text. Case mapping instead goes through a UTF-16
 * icu::UnicodeString and returns a new string, in which ill-formed input has become U+FFFD.
 */
#include "platform/text/Unicode.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <string>

namespace tarvi::Unicode {

// The offset must lie before the end of the text, as the macro reads a byte without checking. It
// moves on by at least one byte even on malformed input, which lets loops over a text finish.
char32_t scalarAt(std::string_view text, std::size_t offset, std::size_t* next) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto i = static_cast<std::int32_t>(offset);
    UChar32 c = 0;
    U8_NEXT_OR_FFFD(bytes, i, static_cast<std::int32_t>(text.size()), c);
    if (next) *next = static_cast<std::size_t>(i);
    return static_cast<char32_t>(c);
}

bool isWhiteSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

bool isHorizontalSpace(char32_t c) { return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }

// U_GET_GC_MASK gives one bit for the scalar's category and the group mask has a bit for each
// subcategory, so a single AND covers them together.
bool isLetter(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_L_MASK) != 0; }

bool isNumber(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0; }

bool isPunctuation(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_P_MASK) != 0; }

bool isSymbol(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_S_MASK) != 0; }

bool isMark(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0; }

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

// Controls need their own test: U+0000, for one, is neither white space nor ignorable by default.
bool blank(std::string_view text) {
    return all(text, [](char32_t c) {
        return isWhiteSpace(c) || isControl(c) ||
               u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    });
}

namespace {
// The text without the scalars that pass the test at either end.
template <typename Test>
std::string_view trimWhere(std::string_view text, Test test) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = 0;
        if (!test(scalarAt(text, begin, &next))) break;
        begin = next;
    }
    std::size_t end = text.size();
    // Continuation bytes have the form 10xxxxxx, so for U+3000 (E3 80 80) the step back passes two
    // of them and stops at E3. Stopping at begin keeps the two ends from crossing.
    while (end > begin) {
        // Step back to the start of the last scalar.
        std::size_t start = end - 1;
        while (start > begin && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) --start;
        if (!test(scalarAt(text, start, nullptr))) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}
}  // namespace

std::string_view trimHorizontalSpace(std::string_view text) { return trimWhere(text, isHorizontalSpace); }

std::string_view trimWhiteSpace(std::string_view text) { return trimWhere(text, isWhiteSpace); }

namespace {
icu::UnicodeString unicodeOf(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}
}  // namespace

namespace {
// The root locale keeps the result independent of the user's language: "i" becomes "I" under
// Turkish settings too. The length may change, as "ß" becomes "SS".
std::string cased(std::string_view text, bool toUpper) {
    icu::UnicodeString unicode = unicodeOf(text);
    if (toUpper)
        unicode.toUpper(icu::Locale::getRoot());
    else
        unicode.toLower(icu::Locale::getRoot());
    std::string out;
    unicode.toUTF8String(out);
    return out;
}
}  // namespace

std::string upper(std::string_view text) { return cased(text, true); }

std::string lower(std::string_view text) { return cased(text, false); }

std::string folded(std::string_view text) {
    icu::UnicodeString unicode = unicodeOf(text);
    unicode.foldCase();
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

// The part is folded first, so an empty one is answered without folding the text.
bool containsIgnoringCase(std::string_view text, std::string_view part) {
    const std::string foldedPart = folded(part);
    return foldedPart.empty() || folded(text).find(foldedPart) != std::string::npos;
}

}  // namespace tarvi::Unicode
