#pragma once

namespace tarvi {

// Raises the process's soft limit on open files to its hard limit, so that many connections or
// files at once do not run out of descriptors at the usual soft limit of 1,024. Nothing changes
// when the limits cannot be read or set. Call once at process start.
void raiseOpenFileLimit();

}  // namespace tarvi
