#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvi {

// What a run of the built program printed on standard output and its exit status (-1 when it
// did not exit normally).
struct Ran {
    std::string output;
    int status = -1;
};

// Runs the built `tarvi` in the folder with the arguments and the test's environment.
Ran runTarvi(const std::filesystem::path& folder, const std::vector<std::string>& arguments);

}  // namespace tarvi
