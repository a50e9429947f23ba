/*
 * Finds command-line options in a list of strings by exact text: value() and has() both rest on
 * indexOf(), and the value() without a list searches the one that set() stored.
 */
#include "app/App/Arguments.h"

#include <algorithm>

namespace tarvi::Arguments {

namespace {
std::vector<std::string>& stored() {
    // Built on first use and empty until set() fills it.
    static std::vector<std::string> arguments;
    return arguments;
}
}  // namespace

void set(int argc, char** argv) { stored().assign(argv, argv + argc); }

const std::vector<std::string>& process() { return stored(); }

std::optional<std::size_t> indexOf(const std::vector<std::string>& arguments, std::string_view option) {
    const auto found = std::find(arguments.begin(), arguments.end(), option);
    if (found == arguments.end()) return std::nullopt;
    return static_cast<std::size_t>(found - arguments.begin());
}

std::optional<std::string> value(const std::vector<std::string>& arguments, std::string_view option) {
    const auto index = indexOf(arguments, option);
    // With four arguments, an option at index 3 gives 3 + 1 >= 4, so nothing.
    if (!index || *index + 1 >= arguments.size()) return std::nullopt;
    return arguments[*index + 1];
}

std::optional<std::string> value(std::string_view option) { return value(process(), option); }

bool has(const std::vector<std::string>& arguments, std::string_view flag) {
    return indexOf(arguments, flag).has_value();
}

}  // namespace tarvi::Arguments
