#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvi {

// What a run of the built program printed on standard output and its exit status (-1 when it
// did not exit normally); what it wrote on standard error where the run kept it.
struct Ran {
    std::string output;
    int status = -1;
    std::string errors;
};

// Where the build put the `tarvi` the tests run; the build's folder for their pictures is beside it.
const std::string& tarviBinary();

// Runs the built `tarvi` in the folder with the arguments and the test's environment.
Ran runTarvi(const std::filesystem::path& folder, const std::vector<std::string>& arguments);
// The same, keeping what the program writes on standard error in `errors`.
Ran runTarviKeepingErrors(const std::filesystem::path& folder, const std::vector<std::string>& arguments);
// The same as runTarvi, with the input on the program's standard input (kept in a file in the folder).
Ran runTarvi(const std::filesystem::path& folder, const std::vector<std::string>& arguments, const std::string& input);

}  // namespace tarvi
