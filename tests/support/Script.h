#pragma once

#include <filesystem>
#include <string_view>

namespace tarvi {

// Writes an executable /bin/sh script (the body after the "#!" line) and returns its path.
std::filesystem::path writeScript(const std::filesystem::path& path, std::string_view body);

}  // namespace tarvi
