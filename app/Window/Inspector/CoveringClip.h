#pragma once

#include "core/Format/Project.h"

namespace tarvi {

// The clip a cut of footage was taken from: the first clip, in project order, of the cut's
// source whose span holds the cut's start; null when none does.
const Clip* coveringClip(const Project& project, const Cut& cut);

}  // namespace tarvi
