#pragma once

#include <vector>

#include "core/Format/Transcript.h"
#include "core/Transcription/SourceRange.h"
#include "core/Transcription/Transcribed.h"

namespace tarvi {

namespace Transcription {

// The estimated price in US dollars of transcribing that much sound with the hosted engine
// (0.40 dollars an hour).
double scribeCost(double seconds);

// An engine's lines, timed from the start of the range's sound, as new transcript lines on the
// source's time line, in their order, text untouched. An end past the range is cut back to the
// range's end; a line that starts past the range's end holds no time of it and is left out.
std::vector<Line> inSourceTime(const std::vector<TimedText>& lines, SourceRange range);

}  // namespace Transcription

}  // namespace tarvi
