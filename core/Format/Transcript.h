#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system/Uuid.h"

namespace tarvi {

// One timed line of speech, in seconds of source time.
struct Line {
    Uuid id = Uuid::random();
    double start = 0;
    double end = 0;
    // The words said, as transcribed or as corrected.
    std::string text;
    // True marks a line taken out without being deleted; absent and false both mean present.
    // Only ever carried: a line keeps the flag it was read with.
    std::optional<bool> gone;

    bool operator==(const Line&) const = default;
};

// The owner's note on a stretch of a source where nobody speaks.
struct Note {
    Uuid id = Uuid::random();
    double start = 0;
    double end = 0;
    std::string text;

    bool operator==(const Note&) const = default;
};

// What is said in one source. Lists keep the order they are given in; nothing is validated or
// sorted here.
struct Transcript {
    std::vector<Line> lines;
    std::vector<Note> notes;

    bool operator==(const Transcript&) const = default;
};

}  // namespace tarvi
