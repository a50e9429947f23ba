#pragma once

#include <string>
#include <vector>

#include "core/Format/Project.h"

namespace tarvi {

// One thing said in a clip: a transcript line or a note, by where it starts in the source.
struct SaidEntry {
    double start = 0;
    std::string text;
    bool note = false;

    bool operator==(const SaidEntry&) const = default;
};

// What is said in the clip: the present lines, then the notes, of its source's transcript whose
// midpoints lie in [start, end), in order of start; at equal starts lines come before notes and
// each keeps its transcript order.
std::vector<SaidEntry> saidIn(const Clip& clip, const Project& project);

}  // namespace tarvi
