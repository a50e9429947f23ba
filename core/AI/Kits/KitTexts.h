#pragma once

#include <string>

#include "core/Format/Video.h"

// Sentences that several kits' system texts share word for word.
namespace tarvi::KitTexts {

// How the transcripts are to be read and how lines are named.
inline constexpr const char* transcriptParagraph =
    "The transcripts are automatic and unreliable, especially for English game terms and English or Japanese inside "
    "Thai, which can come out as odd syllables. Use the owner's notes and the other clips to work out what was "
    "meant. Every line has a tag like C14.03 (clip C14, line 3); a stretch where nobody speaks may have a note, "
    "tagged like C14.n1. Name lines and notes by their tags, never by times.";

// What kind of video is made: horizontal ones as long as the story needs, every other shape a Short.
inline const char* aspectSentence(Video::Aspect aspect) {
    return aspect == Video::Aspect::horizontal
               ? "The videos are horizontal (16:9): as long as the story needs, tight rather than padded."
               : "The videos are vertical Shorts (9:16): under 60 seconds, and tighter is better.";
}

}  // namespace tarvi::KitTexts
