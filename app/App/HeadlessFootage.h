#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarvi::HeadlessFootage {

// The footage modes of the command line. Each takes the whole argument list and the index of its
// option, reads the package named after the option, changes the project, writes it back and
// prints one line; failures are thrown for Headless::finish to report.

// --add-files <project> <path>...: the movies among the paths (folders searched through) as new
// sources in one group; files of at most 600 s get a whole-file clip. The paths end at the first
// argument beginning with "--".
void addFiles(const std::vector<std::string>& arguments, std::size_t option);

// --add-stream <project> <video> [<markers>]: one stream recording with its marker file (the one
// given, else the one found beside it) and clips around the markers.
void addStream(const std::vector<std::string>& arguments, std::size_t option);

}  // namespace tarvi::HeadlessFootage
