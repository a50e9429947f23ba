#pragma once

#include <vector>

#include "core/Format/Project.h"

namespace tarvi {

// The project's clips of the ids, in the ids' order, leaving out ids that name no clip. One pass
// over the project, so thousands of picks cost little.
std::vector<const Clip*> existingClips(const Project& project, const std::vector<Uuid>& ids);

}  // namespace tarvi
