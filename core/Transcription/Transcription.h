#pragma once

#include <stop_token>
#include <string>
#include <vector>

#include "core/Format/Source.h"
#include "core/Format/Transcript.h"
#include "core/Transcription/Transcriber.h"
#include "core/Format/TimeRange.h"
#include "core/Transcription/Transcribed.h"

namespace tarvi {

namespace Transcription {

// What a transcription of one stretch gives: new lines in source time, the engine's cost and its
// request text.
struct Result {
    std::vector<Line> lines;
    double cost = 0;
    std::string request;
};

// Transcribes the source's sound over the range with the engine, in one call on one temporary
// WAV file that is removed afterwards, whatever happens. Throws what making the sound or the
// engine throws, unchanged.
Result lines(const Source& source, TimeRange range, const std::string& language, const std::string& hint,
             const Transcriber& engine, std::stop_token stop);

// The estimated price in US dollars of transcribing that much sound with the hosted engine
// (0.40 dollars an hour).
double scribeCost(double seconds);

// An engine's lines, timed from the start of the range's sound, as new transcript lines on the
// source's time line, in their order, text untouched. An end past the range is cut back to the
// range's end; a line that starts past the range's end holds no time of it and is left out.
std::vector<Line> inSourceTime(const std::vector<TimedText>& lines, TimeRange range);

}  // namespace Transcription

}  // namespace tarvi
