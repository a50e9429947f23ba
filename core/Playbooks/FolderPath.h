#pragma once

#include <optional>

#include "platform/system/Files.h"

namespace tarvi::FolderPath {

// The file `relative` names inside `folder`, once normalised; nothing when it is empty, absolute
// or climbs out of the folder, so text from a playbook or a look can never reach other files.
std::optional<Path> inside(const Path& folder, const Path& relative);

}  // namespace tarvi::FolderPath
