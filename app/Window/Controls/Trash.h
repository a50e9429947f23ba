#pragma once

#include "platform/system/Files.h"

namespace tarvi::Trash {

// Moves a file or folder into the user's trash ($XDG_DATA_HOME/Trash). The trash folders are made
// first: without them Qt 6.4 reports success but leaves the item in a "files" folder beside the
// working directory. Throws FileError.
void move(const Path& item);

}  // namespace tarvi::Trash
