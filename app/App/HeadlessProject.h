#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/Format/Project.h"

namespace tarvi::HeadlessProject {

// --new <project>: an empty package at the path as typed (no extension is added).
void create(const std::string& path);

// --summary <project>: prints the project's summary, with the sources whose files are missing
// marked, and one line feed. The package is never written, even when source files were found
// at new paths.
void summary(const std::string& path);

// --still <project> <video tag> <t1>,<t2>,… <folder>, `option` the index of --still: writes a
// JPEG of each valid time into the folder (made when missing) and prints each path written.
// Throws HeadlessError when a still cannot be encoded; stills written before stay.
void still(const std::vector<std::string>& arguments, std::size_t option);

// --export <project> <video tag> <file> [--fps <n>] [--srt], `option` the index of --export:
// writes the movie (and the SRT file) and prints "<path> <rate> fps". Throws HeadlessError when
// the number after --fps is not above 0 or not finite.
void exportVideo(const std::vector<std::string>& arguments, std::size_t option);

// The first video whose tag equals `tag` ignoring case; throws HeadlessError "The project has
// no video <tag>." when there is none.
const Video& find(const std::string& tag, const Project& project);

}  // namespace tarvi::HeadlessProject
