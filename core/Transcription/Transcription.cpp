/*
 * Transcribes one stretch of a source: its sound goes into a temporary WAV file, the engine
 * returns lines timed from the start of that file, and inSourceTime() shifts them onto the
 * source's own clock.
 */
#include "core/Transcription/Transcription.h"

#include <algorithm>

#include "core/Transcription/Sound.h"
#include "platform/system/TemporaryPath.h"

namespace tarvi::Transcription {

Result lines(const Source& source, TimeRange range, const std::string& language, const std::string& hint,
             const Transcriber& engine, std::stop_token stop) {
    const TemporaryPath wav(Sound::wav(source.url(), range, stop));
    auto answer = engine.transcribe(wav.path(), language, hint, stop);
    return {inSourceTime(answer.lines, range), answer.cost, std::move(answer.request)};
}

// Half an hour, 1800 s, gives 0.5 × 0.4 = 0.20 dollars.
double scribeCost(double seconds) { return seconds / 3600 * 0.4; }

std::vector<Line> inSourceTime(const std::vector<TimedText>& lines, TimeRange range) {
    std::vector<Line> placed;
    placed.reserve(lines.size());
    for (const auto& line : lines) {
        const double start = range.lower + line.start;
        // Clamped to the range's end it would be empty: an engine's stray line past the sound.
        if (start > range.upper) continue;
        Line made;
        made.start = start;
        // For a range of 60–90, a line at 28–33 becomes 88–90, and one that starts at 31 would
        // begin at 91 and was skipped above.
        made.end = std::min(range.lower + line.end, range.upper);
        made.text = line.text;
        placed.push_back(std::move(made));
    }
    return placed;
}

}  // namespace tarvi::Transcription
