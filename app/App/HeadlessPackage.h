#pragma once

#include "core/Format/Project.h"
#include "platform/system/Files.h"

namespace tarvi::HeadlessPackage {

// The project in the package at the path as typed on the command line. A path where nothing is,
// or that cannot be opened, is told as such (a FileError naming the system's reason) before the
// package is read, so that a typo is not reported as a damaged project; what is there and cannot
// be made sense of stays the package's own ProjectError.
Project read(const Path& package);

}  // namespace tarvi::HeadlessPackage
