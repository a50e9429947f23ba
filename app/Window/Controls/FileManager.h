#pragma once

#include "platform/system/Files.h"

namespace tarvi::FileManager {

// Shows the item selected in the desktop's file manager (over D-Bus; nothing when none answers).
void show(const Path& item);

}  // namespace tarvi::FileManager
