#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/text/Unicode.h"

namespace tarvi::Breaks {

// The characters (extended grapheme clusters) of a UTF-8 text, as spans in order.
std::vector<Unicode::Span> characters(std::string_view text);
// How many characters the text has.
std::size_t characterCount(std::string_view text);
// Unicode's stream-safe bound: no character of a real text carries more combining marks.
inline constexpr std::size_t mostMarks = 30;
// The most bytes a character of a real text takes: a four-byte base and `mostMarks` four-byte marks.
inline constexpr std::size_t longestCharacter = 4 * (1 + mostMarks);
// Whether a character (one span of `characters`) carries more than `mostMarks` combining marks.
bool overlong(std::string_view character);

// The start of the text that is safe to lay out: its first `most` characters, or fewer when one
// of them is longer than `longestCharacter` bytes, which no real text holds (a letter under a
// million combining marks, an endless joined emoji): the prefix then ends inside it, at most
// `longestCharacter` bytes in, on a scalar's start. Reads at most `most` × `longestCharacter`
// bytes of the text, so that it costs the same however large the text is; for real texts it is
// the same as cutting by characters.
std::string_view shapedPrefix(std::string_view text, std::size_t most);

// Whether every character of the text passes the test, tried in order up to the first that fails;
// true for an empty text. Spares making the list of characters where it can.
bool everyCharacter(std::string_view text, const std::function<bool(const Unicode::Span&)>& test);
// The stretches between word boundaries of the text, by the word rules of the locale
// (dictionary words for Thai and other languages written without spaces), in order and
// covering the whole text: words, runs of spaces, punctuation each come as their own pieces.
std::vector<Unicode::Span> wordPieces(std::string_view text, const char* locale);

}  // namespace tarvi::Breaks
