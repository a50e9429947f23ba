#pragma once

#include <vector>

#include "core/Format/Project.h"

namespace tarvi {

// One spoken line of a video's caption script and the source whose transcript holds it. The
// pointer is valid while the project's transcripts are not changed.
struct ScriptLine {
    const Line* line = nullptr;
    Uuid source;

    bool operator==(const ScriptLine&) const = default;
};

// The lines of the video's captions, in the order of its cuts and, within a cut, of the
// transcript: every line not gone that overlaps the cut by more than 0.05 s at both ends, each
// line once, with the first cut that holds it. Each source's lines are sorted once by start, so a
// cut looks only at the lines that can reach it.
std::vector<ScriptLine> scriptLines(const Video& video, const Project& project);

}  // namespace tarvi
