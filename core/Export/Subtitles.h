#pragma once

#include <string>
#include <vector>

#include "core/Render/CaptionCue.h"

// Caption cues as SRT subtitles: numbered entries from 1, "HH:MM:SS,mmm --> HH:MM:SS,mmm" times
// in video seconds, the text as the cue holds it, entries apart by one empty line, line feeds only.
namespace tarvi::Subtitles {

// The SRT text of the cues in list order; empty without cues.
std::string srt(const std::vector<CaptionCue>& cues);

// A time in seconds as "%02d:%02d:%02d,%03d" to the nearest millisecond (halves away from zero);
// hours are not wrapped. Times that are not finite or below 0 count as 0; times too large for
// whole milliseconds are held at the largest.
std::string time(double seconds);

}  // namespace tarvi::Subtitles
