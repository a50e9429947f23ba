#pragma once

#include <string_view>

#include "platform/system/Files.h"

namespace tarvi::LayerFiles {

// Whether the file a playbook layer names by absolute path may become one of the playbook's
// assets for that layer's key ("image", "video", "sound"): a regular file reached without a
// symbolic link at its path, of that kind by its name and by its first bytes. Blocking (it reads
// the file's start).
bool takes(std::string_view key, const Path& file);

}  // namespace tarvi::LayerFiles
