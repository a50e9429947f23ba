#pragma once

#include <string>

namespace tarvi::HeadlessProject {

// --new <project>: an empty package at the path as typed (no extension is added).
void create(const std::string& path);

}  // namespace tarvi::HeadlessProject
