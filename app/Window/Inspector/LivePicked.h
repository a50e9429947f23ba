#pragma once

#include <vector>

#include "core/Format/Clip.h"

namespace tarvi {

class Editor;

// The clips picked in the browser that the project still has, in picking order. One pass over the
// project's clips, so picking all of a large project stays cheap.
std::vector<const Clip*> livePicked(const Editor& editor);

}  // namespace tarvi
