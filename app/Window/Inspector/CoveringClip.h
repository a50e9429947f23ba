#pragma once

#include "core/Format/Project.h"

namespace tarvi {

// The first clip, in project order, of the source whose span holds the source time
// (start <= time < end); null when none does.
const Clip* coveringClip(const Project& project, const Uuid& source, double time);

// The clip a cut of footage was taken from: the one covering the cut's start.
const Clip* coveringClip(const Project& project, const Cut& cut);

}  // namespace tarvi
