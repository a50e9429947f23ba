#include "core/Transcription/Transcription.h"

#include <algorithm>

namespace tarvi::Transcription {

double scribeCost(double seconds) { return seconds / 3600 * 0.4; }

std::vector<TimedText> inSourceTime(const std::vector<TimedText>& lines, SourceRange range) {
    std::vector<TimedText> placed;
    placed.reserve(lines.size());
    for (const auto& line : lines) {
        const double start = range.lower + line.start;
        // Clamped to the range's end it would be empty: an engine's stray line past the sound.
        if (start > range.upper) continue;
        placed.push_back({start, std::min(range.lower + line.end, range.upper), line.text});
    }
    return placed;
}

}  // namespace tarvi::Transcription
