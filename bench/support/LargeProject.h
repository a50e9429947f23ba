#pragma once

#include "core/Format/Project.h"
#include "core/History/History.h"

namespace tarvi::bench {

// A large project, the same on every call: 200 sources of an hour each, 2,000 clips, 60,000
// transcript lines and 50 videos of 12 cuts with full looks. Made once, on first use.
const Project& largeProject();

// A project with 3 MB of text too, but in five texts of 600 KB, mostly outside ASCII (a transcript
// line, a clip summary, a bookmark note, a video title, an overlay value), and 10,000 cuts in its
// first video. Made once, on first use.
const Project& longTextProject();

// A full undo history on the large project: History::most steps, each renaming another clip.
History fullHistory();

}  // namespace tarvi::bench
