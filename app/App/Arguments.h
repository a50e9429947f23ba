#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvi::Arguments {

// The process arguments as given: index 0 is the program path. Set once by main.
void set(int argc, char** argv);
const std::vector<std::string>& process();

// The argument right after the first one equal to option (exact text), unchanged even when it
// begins with "--"; nothing when option is absent or is the last argument.
std::optional<std::string> value(const std::vector<std::string>& arguments, std::string_view option);
std::optional<std::string> value(std::string_view option);

// Whether some argument equals flag, anywhere on the line.
bool has(const std::vector<std::string>& arguments, std::string_view flag);

// The index of the first argument equal to option.
std::optional<std::size_t> indexOf(const std::vector<std::string>& arguments, std::string_view option);

}  // namespace tarvi::Arguments
