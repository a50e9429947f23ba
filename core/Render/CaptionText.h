#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Unicode.h"

namespace tarvi::CaptionText {

// The text rules behind captions. Texts are UTF-8; ranges are byte spans of the text they came
// from; a character is an extended grapheme cluster and every length counts characters.

// The most characters of a text a caption or title picture lays out: as many as the longest text
// an assistant may write. No real caption holds more.
inline constexpr std::size_t mostLaidOut = 10'000;

// What a picture lays out of a stored text: the text itself, or, when it is longer than
// `mostLaidOut` characters or holds a character no real text holds (a letter under a million
// combining marks, Breaks::shapedPrefix), a bounded start of it with "…" after it, so that
// drawing it costs the same however large the text is.
std::string laidOut(std::string_view text);

// The spoken text: every aside in square brackets replaced by one space (brackets do not nest:
// an aside ends at the first closing bracket), then spaces and tabs trimmed from both ends.
std::string said(std::string_view text);

// The text cut into units that together cover it: words with the punctuation and symbols that
// follow them, runs of whitespace, leading punctuation; in Thai text also runs of Latin words
// of at most `most` characters. Word boundaries come from the Thai word rules whatever the
// language.
std::vector<Unicode::Span> units(std::string_view text, std::int64_t most);

// The units that hold a character other than whitespace, in order: the words that stressed
// word indexes and word-by-word reveals count.
std::vector<Unicode::Span> words(std::string_view text);

// The text cut into pieces of about `most` characters at unit boundaries, preferring cuts beside
// whitespace; pieces are trimmed of spaces and tabs and empty ones dropped. A text no longer
// than `most` comes back whole and untrimmed.
std::vector<std::string> pieces(std::string_view text, std::int64_t most);

}  // namespace tarvi::CaptionText
