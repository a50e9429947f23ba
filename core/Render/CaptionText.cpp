/*
 * Divides caption text into units, the smallest parts a caption is cut or counted by, and builds
 * both the word list and the automatic pieces from them. Units start as the word pieces of the
 * text-breaking library and are then merged, so that punctuation stays with its word and short
 * Latin phrases inside Thai text stay whole. Words and pieces use the same unit limit, so a cut
 * never falls inside a counted word.
 */
#include "core/Render/CaptionText.h"

#include <algorithm>
#include <cmath>

#include "platform/text/Breaks.h"
#include "platform/text/Shortened.h"

namespace tarvi::CaptionText {
namespace {

// Automatic cuts and word counts always see units of at most this many characters of Latin
// words in Thai text.
constexpr std::int64_t kUnitMost = 24;

// A character's class is that of its first scalar (a base letter with its marks, an emoji with
// its variation selector).
char32_t firstScalar(std::string_view text, const Unicode::Span& character) {
    return Unicode::scalarAt(text, character.begin, nullptr);
}

bool hasNonWhitespace(std::string_view text, const Unicode::Span& range) {
    const std::string_view from = text.substr(range.begin);
    return !Breaks::everyCharacter(from.substr(0, range.size()),
                                   [from](const Unicode::Span& c) { return Unicode::isWhiteSpace(firstScalar(from, c)); });
}

bool allPunctuationOrSymbols(std::string_view piece) {
    return Breaks::everyCharacter(piece, [piece](const Unicode::Span& c) {
        const char32_t s = firstScalar(piece, c);
        return Unicode::isPunctuation(s) || Unicode::isSymbol(s);
    });
}

bool isThai(std::string_view text) {
    return Unicode::any(text, [](char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; });
}

// Takes in digits and ASCII punctuation too, so "hello," still counts as Latin when the next word
// is to be joined to it.
bool isLatin(std::string_view text) {
    return !text.empty() && Unicode::all(text, [](char32_t c) { return c < 0x80 && c != U' ' && c != U'\t'; });
}

std::string_view of(std::string_view text, const Unicode::Span& range) { return text.substr(range.begin, range.size()); }

bool blankUnit(std::string_view text, const Unicode::Span& range) {
    return range.size() == 0 || !hasNonWhitespace(text, range);
}

}  // namespace

std::string laidOut(std::string_view text) { return Breaks::shortened(text, mostLaidOut); }

// Drops the bracketed parts and puts a space in place of each, so the words around them do not run
// together. Only the ends are trimmed: "one [x] two" keeps three spaces in the middle.
std::string said(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('[', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find(']', open + 1);
        // A bracket that is never closed stays, with all the text after it.
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        out += ' ';
        at = close + 1;
    }
    out.append(text.substr(std::min(at, text.size())));
    return std::string(Unicode::trimHorizontalSpace(out));
}

// Each range either extends an earlier unit or starts a new one, so the units cover the text in
// order without gaps. `most` limits only the joining of Latin words.
std::vector<Unicode::Span> units(std::string_view text, std::int64_t most) {
    // The word pieces cover the whole text, gaps and all.
    const std::vector<Unicode::Span> ranges = Breaks::wordPieces(text, "th");
    const bool thai = isThai(text);
    std::vector<Unicode::Span> out;
    for (const Unicode::Span& r : ranges) {
        if (out.empty()) {
            out.push_back(r);
            continue;
        }
        const std::string_view piece = of(text, r);
        Unicode::Span& last = out.back();
        // Needs a Latin word, a blank unit and another Latin word in a row, as in "hello world"
        // within a Thai sentence.
        if (thai && isLatin(piece) && out.size() >= 2 && !hasNonWhitespace(text, last)) {
            Unicode::Span& word = out[out.size() - 2];
            const auto characters = Breaks::characters(of(text, word));
            if (!characters.empty() && isLatin(of(of(text, word), characters.back()))) {
                // The gap counts as well: "hello world" is 11 characters. When it fits, the blank
                // unit is removed, since the widened word now covers it.
                const auto length = static_cast<std::int64_t>(Breaks::characterCount(text.substr(word.begin, r.end - word.begin)));
                if (length <= most) {
                    word.end = r.end;
                    out.pop_back();
                } else {
                    out.push_back(r);
                }
                continue;
            }
        }
        // U+0E46, the Thai repetition mark, joins what is before it even across a space. Other
        // marks join only a unit that is not blank, so the "!" of "hi !" stays apart.
        const bool attaches = piece == "\u0E46" ||
                              (hasNonWhitespace(text, r) && allPunctuationOrSymbols(piece) && hasNonWhitespace(text, last));
        if (attaches) {
            last.end = r.end;
        } else {
            out.push_back(r);
        }
    }
    return out;
}

std::vector<Unicode::Span> words(std::string_view text) {
    std::vector<Unicode::Span> out;
    for (const auto& unit : units(text, kUnitMost))
        if (hasNonWhitespace(text, unit)) out.push_back(unit);
    return out;
}

// Aims for equal lengths rather than full pieces, so `most` is a guide and a piece may come out
// longer. Text that already fits is returned as it is, untrimmed.
std::vector<std::string> pieces(std::string_view text, std::int64_t most) {
    if (most >= static_cast<std::int64_t>(Breaks::characterCount(text))) return {std::string(text)};
    const std::vector<Unicode::Span> all = units(text, kUnitMost);
    // Boundaries in characters: edges[j] is the length of units 0 … j − 1.
    std::vector<std::int64_t> edges{0};
    for (const auto& unit : all) edges.push_back(edges.back() + static_cast<std::int64_t>(Breaks::characterCount(of(text, unit))));
    // Whether each unit is blank, read once: every cut weighs the units on both sides of it.
    std::vector<bool> blank;
    for (const auto& unit : all) blank.push_back(blankUnit(text, unit));
    const std::int64_t total = edges.back();
    const std::int64_t count = static_cast<std::int64_t>(all.size());
    // Rounds up: 50 characters at 24 give 73 / 24 = 3 pieces, with cuts aimed at 16.7 and 33.3. A
    // `most` below 1 counts as 1.
    const std::int64_t aimed = (total + std::max<std::int64_t>(most, 1) - 1) / std::max<std::int64_t>(most, 1);
    std::vector<std::int64_t> cuts;
    for (std::int64_t i = 1; i < aimed; ++i) {
        const double target = static_cast<double>(total * i) / static_cast<double>(aimed);
        // Each cut lies after the one before, so no piece is without units; when the units run
        // out, fewer pieces are made than aimed for.
        const std::int64_t low = cuts.empty() ? 1 : cuts.back() + 1;
        if (low >= count) continue;
        const auto cost = [&](std::int64_t j) {
            const double distance = std::abs(static_cast<double>(edges[static_cast<std::size_t>(j)]) - target);
            const bool besideSpace = blank[static_cast<std::size_t>(j - 1)] || blank[static_cast<std::size_t>(j)];
            // A space nearby is worth 5 characters: for the target 16.7, a cut at 20 beside a
            // space costs −1.7 and beats one at 17 without, which costs 0.3.
            return besideSpace ? distance - 5 : distance;
        };
        std::int64_t best = low;
        double bestCost = cost(low);
        for (std::int64_t j = low + 1; j < count; ++j) {
            const double c = cost(j);
            // On equal cost the earlier cut stays.
            if (c < bestCost) {
                best = j;
                bestCost = c;
            }
        }
        cuts.push_back(best);
    }
    std::vector<std::string> out;
    std::int64_t from = 0;
    // The end of the units closes the last piece.
    cuts.push_back(count);
    for (std::int64_t to : cuts) {
        if (to <= from) continue;
        const std::size_t begin = all[static_cast<std::size_t>(from)].begin;
        const std::size_t end = all[static_cast<std::size_t>(to - 1)].end;
        const std::string_view piece = Unicode::trimHorizontalSpace(text.substr(begin, end - begin));
        if (!piece.empty()) out.emplace_back(piece);
        from = to;
    }
    // Text of nothing but blanks leaves no piece, yet callers still get one entry.
    if (out.empty()) return {std::string(text)};
    return out;
}

}  // namespace tarvi::CaptionText
