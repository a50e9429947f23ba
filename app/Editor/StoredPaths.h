#pragma once

#include <string_view>
#include <vector>

#include "platform/system/Files.h"

namespace tarvi {
class Preferences;
}

// A list of file paths kept in the user defaults as an array of texts.
namespace tarvi::StoredPaths {

// The paths under the key, in order; empty when missing or not an array (non-texts are skipped).
std::vector<Path> read(const Preferences& preferences, std::string_view key);
void write(Preferences& preferences, std::string_view key, const std::vector<Path>& paths);

}  // namespace tarvi::StoredPaths
