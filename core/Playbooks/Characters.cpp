/*
 * Cuts UTF-8 text into grapheme clusters and classes each by its first code point. Plain ASCII is
 * cut byte by byte without ICU; other text goes through the calling thread's own break iterator.
 * When ICU fails the list comes back empty, just as for empty text.
 */
#include "core/Playbooks/Characters.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/text/Unicode.h"

namespace tarvi::playbook {

namespace {

// A character break iterator per thread: ICU iterators keep state while they walk.
icu::BreakIterator* characterBreaks() {
    // Made on a thread's first call and reused after that. A failed creation is kept as null, so
    // that thread does not try again.
    thread_local std::unique_ptr<icu::BreakIterator> breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return breaks.get();
}

char32_t firstCodePoint(std::string_view piece) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
    std::int32_t index = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, index, static_cast<std::int32_t>(piece.size()), c);
    // U8_NEXT gives a negative value for ill-formed bytes; these count as the replacement
    // character U+FFFD.
    return c < 0 ? char32_t{0xFFFD} : static_cast<char32_t>(c);
}

}  // namespace

bool Character::isLetter() const { return Unicode::isLetter(base); }

bool Character::isNumber() const { return Unicode::isNumber(base); }

bool Character::isWhitespace() const { return u_isUWhiteSpace(static_cast<UChar32>(base)); }

bool isAlphanumeric(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

std::vector<Character> characters(std::string_view text) {
    std::vector<Character> out;
    // Most playbook texts are plain ASCII, where every byte but a CR LF pair is a character.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            // "a\r\nb" gives three characters: "a", the pair with CR as its base, and "b".
            const bool pair = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            out.push_back(Character{std::string(text.substr(i, pair ? 2 : 1)), static_cast<char32_t>(text[i])});
            if (pair) ++i;
        }
        return out;
    }
    auto* breaks = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    // ICU's break positions are 32-bit, so text past 2147483647 bytes is left out.
    const auto length = static_cast<std::int64_t>(std::min<std::size_t>(text.size(), std::numeric_limits<std::int32_t>::max()));
    std::unique_ptr<UText, decltype(&utext_close)> utext(utext_openUTF8(nullptr, text.data(), length, &status), &utext_close);
    if (!breaks || U_FAILURE(status)) return out;
    breaks->setText(utext.get(), status);
    if (U_FAILURE(status)) return out;
    for (std::int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        // Over a UTF-8 UText the breaks are byte offsets, so they cut the text directly: "e"
        // followed by U+0301 is one piece of three bytes with base "e".
        const auto piece = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        out.push_back(Character{std::string(piece), firstCodePoint(piece)});
    }
    return out;
}

}  // namespace tarvi::playbook
