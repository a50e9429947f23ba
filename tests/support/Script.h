#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvi {

// Writes an executable /bin/sh script (the body after the "#!" line) and returns its path.
std::filesystem::path writeScript(const std::filesystem::path& path, std::string_view body);

// Makes a named pipe at the path, for a script to tell the test that it has reached a point.
void makeSignalPipe(const std::filesystem::path& path);
// Waits, at most ten seconds, for a script to write to the pipe; answers what it wrote (up to a
// line), or the empty text when nothing came in time.
std::string awaitSignal(const std::filesystem::path& path);

}  // namespace tarvi
