#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvi::Headless {

// The body of one command-line mode: runs to its end or throws.
using ModeBody = std::function<void()>;

// The first command-line mode the arguments ask for, in the fixed order of the modes; an option
// with too few arguments after it is passed over. Nothing when no mode applies (the editor starts).
std::optional<ModeBody> modeFor(const std::vector<std::string>& arguments);

// Starts the mode the process arguments ask for and never returns; returns at once when none
// applies.
void run(const std::vector<std::string>& arguments);

// Runs a mode and ends the process: status 0 when it returns; when it throws, one line
// "error: <message>" on standard output (and, when TARVI_DEBUG is set, a second line with the
// raw error) and status 1.
[[noreturn]] void finish(const ModeBody& body);

}  // namespace tarvi::Headless
