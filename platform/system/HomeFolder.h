#pragma once

#include "platform/system/Files.h"

namespace tarvi {

// The user's home folder: $HOME when set and not empty, else the account's entry.
Path homeFolder();

}  // namespace tarvi
