#pragma once

#include <string>
#include <vector>

namespace tarvi {

// One timed line of an engine's answer, in seconds from the start of the sound it was given.
struct TimedText {
    double start = 0;
    double end = 0;
    std::string text;
    bool operator==(const TimedText&) const = default;
};

// What one transcription engine call gives back.
struct Transcribed {
    // In the engine's order.
    std::vector<TimedText> lines;
    // US dollars; 0 for an engine that costs nothing.
    double cost = 0;
    // A one-line description of what was asked, for the activity log.
    std::string request;
    bool operator==(const Transcribed&) const = default;
};

}  // namespace tarvi
