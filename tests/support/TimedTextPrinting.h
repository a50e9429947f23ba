#pragma once

#include <ostream>

#include "core/Transcription/Transcribed.h"

namespace tarvi {

// Readable test failures for engine lines.
inline void PrintTo(const TimedText& line, std::ostream* out) {
    *out << "{" << line.start << ", " << line.end << ", \"" << line.text << "\"}";
}

}  // namespace tarvi
