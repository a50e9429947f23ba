#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/system/Files.h"

namespace tarvi::Tool {

// Where programs are looked for, in order: the folders of PATH, then /usr/local/bin and
// ~/.local/bin (where a program built by hand is usually put).
std::vector<Path> searchFolders();

// The first executable file of that name in the folders; nothing when there is none.
std::optional<Path> find(const std::string& name, const std::vector<Path>& folders = searchFolders());

// Runs the program found for name with the arguments, each passed as it is (no shell), and
// waits for its end. Its standard output is dropped; its standard error is kept in a log in the
// private temporary folder, removed afterwards. Throws Problem when the program is missing or
// ends with an error (naming the last line it wrote to standard error), Cancelled when stop is
// requested (the program is terminated), FileError or ProcessError when it cannot be started.
void run(const std::string& name, const std::vector<std::string>& arguments, std::stop_token stop);

}  // namespace tarvi::Tool
