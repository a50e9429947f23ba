#include "core/Playbooks/Characters.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tarvi::playbook {

namespace {

bool isMark(char32_t c) {
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
    return (mask & U_GC_M_MASK) != 0;
}

}  // namespace

bool Character::isLetter() const { return u_isalpha(static_cast<UChar32>(base)); }

bool Character::isNumber() const { return (U_GET_GC_MASK(static_cast<UChar32>(base)) & U_GC_N_MASK) != 0; }

bool Character::isWhitespace() const { return u_isUWhiteSpace(static_cast<UChar32>(base)); }

bool isAlphanumeric(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

std::vector<Character> characters(std::string_view text) {
    std::vector<Character> out;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t index = 0;
    while (index < length) {
        const std::int32_t start = index;
        UChar32 c = 0;
        U8_NEXT(bytes, index, length, c);
        const std::string_view piece = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(index - start));
        // A carriage return and line feed pair is one character, as are a base and its marks.
        const bool joins = !out.empty() && c >= 0 &&
                           (isMark(static_cast<char32_t>(c)) || (c == U'\n' && out.back().base == U'\r' && out.back().text == "\r"));
        if (joins) {
            out.back().text.append(piece);
        } else {
            out.push_back(Character{std::string(piece), c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c)});
        }
    }
    return out;
}

}  // namespace tarvi::playbook
