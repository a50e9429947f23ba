#pragma once

#include <string>

namespace tarvi::HeadlessProject {

// --new <project>: an empty package at the path as typed (no extension is added).
void create(const std::string& path);

// --summary <project>: prints the project's summary, with the sources whose files are missing
// marked, and one line feed. The package is never written, even when source files were found
// at new paths.
void summary(const std::string& path);

}  // namespace tarvi::HeadlessProject
