#pragma once

#include "core/Format/Project.h"
#include "core/History/History.h"

namespace tarvi::bench {

// A large project, the same on every call: 200 sources of an hour each, 2,000 clips, 60,000
// transcript lines and 50 videos of 12 cuts with full looks. Made once, on first use.
const Project& largeProject();

// A full undo history on the large project: History::most steps, each renaming another clip.
History fullHistory();

}  // namespace tarvi::bench
