#include "core/Transcription/Transcription.h"

#include <algorithm>

namespace tarvi::Transcription {

double scribeCost(double seconds) { return seconds / 3600 * 0.4; }

std::vector<Line> inSourceTime(const std::vector<TimedText>& lines, SourceRange range) {
    std::vector<Line> placed;
    placed.reserve(lines.size());
    for (const auto& line : lines) {
        const double start = range.lower + line.start;
        // Clamped to the range's end it would be empty: an engine's stray line past the sound.
        if (start > range.upper) continue;
        Line made;
        made.start = start;
        made.end = std::min(range.lower + line.end, range.upper);
        made.text = line.text;
        placed.push_back(std::move(made));
    }
    return placed;
}

}  // namespace tarvi::Transcription
