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
// Whether every character of the text passes the test, tried in order up to the first that fails;
// true for an empty text. Spares making the list of characters where it can.
bool everyCharacter(std::string_view text, const std::function<bool(const Unicode::Span&)>& test);
// The stretches between word boundaries of the text, by the word rules of the locale
// (dictionary words for Thai and other languages written without spaces), in order and
// covering the whole text: words, runs of spaces, punctuation each come as their own pieces.
std::vector<Unicode::Span> wordPieces(std::string_view text, const char* locale);

}  // namespace tarvi::Breaks
