#include "platform/text/Breaks.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tarvi::Breaks {
namespace {

struct TextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

enum class Kind { character, word };

// Break iterators are costly to make (the Thai dictionary) and not thread-safe: each thread
// keeps its own, one per kind and locale.
icu::BreakIterator* iteratorFor(Kind kind, const char* locale) {
    thread_local std::map<std::pair<Kind, std::string>, std::unique_ptr<icu::BreakIterator>> iterators;
    auto& slot = iterators[{kind, locale}];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale where(locale);
        slot.reset(kind == Kind::character ? icu::BreakIterator::createCharacterInstance(where, status)
                                           : icu::BreakIterator::createWordInstance(where, status));
        if (U_FAILURE(status)) slot.reset();
    }
    return slot.get();
}

// Calls `visit` with each piece of the text in order, until it returns false: a caller wanting
// only the first pieces of a long text pays only for those. Whether it went through them all.
template <typename Visit>
bool visitPieces(std::string_view text, Kind kind, const char* locale, Visit visit) {
    if (text.empty()) return true;
    icu::BreakIterator* iterator = iteratorFor(kind, locale);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UText, TextCloser> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status));
    if (!iterator || U_FAILURE(status)) return visit(Unicode::Span{0, text.size()});
    iterator->setText(utext.get(), status);
    if (U_FAILURE(status)) return visit(Unicode::Span{0, text.size()});
    // Leave no pointer into this text behind in the thread's iterator, however the walk ends.
    const auto forget = [](icu::BreakIterator* used) { used->setText(icu::UnicodeString()); };
    const std::unique_ptr<icu::BreakIterator, decltype(forget)> held(iterator, forget);
    // Over UTF-8 text the boundaries are byte offsets.
    std::int32_t start = iterator->first();
    for (std::int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next()) {
        if (!visit(Unicode::Span{static_cast<std::size_t>(start), static_cast<std::size_t>(end)})) return false;
        start = end;
    }
    return true;
}

std::vector<Unicode::Span> pieces(std::string_view text, Kind kind, const char* locale) {
    std::vector<Unicode::Span> out;
    visitPieces(text, kind, locale, [&out](const Unicode::Span& piece) {
        out.push_back(piece);
        return true;
    });
    return out;
}

bool isAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// In ASCII text every byte is a character of its own but CR LF, which is one: no ASCII character
// extends or joins another. Spares the break iterator, which costs far more than a walk over bytes.
// Stops at the first character that `visit` returns false for; whether it went through them all.
template <typename Visit>
bool visitAsciiCharacters(std::string_view text, Visit visit) {
    for (std::size_t at = 0; at < text.size();) {
        const bool crlf = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
        const std::size_t end = crlf ? at + 2 : at + 1;
        if (!visit(Unicode::Span{at, end})) return false;
        at = end;
    }
    return true;
}

template <typename Visit>
bool visitCharacters(std::string_view text, Visit visit) {
    return isAscii(text) ? visitAsciiCharacters(text, visit) : visitPieces(text, Kind::character, "root", visit);
}

}  // namespace

std::vector<Unicode::Span> characters(std::string_view text) {
    if (!isAscii(text)) return pieces(text, Kind::character, "root");
    std::vector<Unicode::Span> out;
    visitAsciiCharacters(text, [&out](const Unicode::Span& character) {
        out.push_back(character);
        return true;
    });
    return out;
}

std::size_t characterCount(std::string_view text) {
    if (!isAscii(text)) return characters(text).size();
    std::size_t count = 0;
    visitAsciiCharacters(text, [&count](const Unicode::Span&) {
        ++count;
        return true;
    });
    return count;
}

bool everyCharacter(std::string_view text, const std::function<bool(const Unicode::Span&)>& test) {
    if (!isAscii(text)) return std::ranges::all_of(characters(text), test);
    return visitAsciiCharacters(text, test);
}

bool overlong(std::string_view character) {
    std::size_t marks = 0;
    for (std::size_t at = 0; at < character.size();)
        if (Unicode::isMark(Unicode::scalarAt(character, at, &at)) && ++marks > mostMarks) return true;
    return false;
}

std::string_view shapedPrefix(std::string_view text, std::size_t most) {
    // Steps back from a byte offset to the start of the scalar it falls in.
    const auto scalarStart = [text](std::size_t at) {
        while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
        return at;
    };
    const std::size_t window = most > text.size() / longestCharacter ? text.size() : most * longestCharacter;
    std::size_t end = 0;
    std::size_t taken = 0;
    std::optional<std::size_t> cut;
    visitCharacters(text.substr(0, scalarStart(window)), [&](const Unicode::Span& character) {
        if (taken == most) return false;
        if (character.size() > longestCharacter) {
            cut = scalarStart(character.begin + longestCharacter);
            return false;
        }
        end = character.end;
        ++taken;
        return true;
    });
    return text.substr(0, cut.value_or(end));
}

std::vector<Unicode::Span> wordPieces(std::string_view text, const char* locale) {
    return pieces(text, Kind::word, locale);
}

}  // namespace tarvi::Breaks
