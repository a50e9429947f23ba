#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/Files.h"

namespace tarvi::LayerFiles {

// Why the file a playbook layer names by absolute path may not become one of the playbook's
// assets for that layer's key ("image", "video", "sound"), as words that follow the path ("is not
// a regular file"); nothing when it may: a regular file reached without a symbolic link at its
// path, of that kind by its name and by its first bytes. Blocking (it reads the file's start).
std::optional<std::string> refusal(std::string_view key, const Path& file);

}  // namespace tarvi::LayerFiles
