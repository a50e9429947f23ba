#pragma once

#include <filesystem>
#include <vector>

#include "platform/system/Files.h"

namespace tarvi::Folders {

// The entries directly inside a folder, sorted by name (byte order) so that no caller depends on
// the order a file system happens to list them in. Throws FileError when it cannot be listed.
std::vector<std::filesystem::directory_entry> entries(const Path& folder);

// Copies a file, or a folder with everything in it, to a path where nothing is yet. Links are
// copied as links. Throws FileError.
void copyTree(const Path& from, const Path& to);

// Puts the folder `from` at `to` in one step: readers of `to` see the old folder or the new
// one, never a mixture or nothing. An old folder at `to` is exchanged with the new one and then
// removed. When `from` sits on another file system it is first copied next to `to`. Throws
// FileError; on failure `to` is as it was.
void moveReplacing(const Path& from, const Path& to);

// Moves `from` to `to` only when nothing is at `to`; returns false, leaving both as they are,
// when something already is. Both must be on one file system. Throws FileError otherwise.
bool moveIfAbsent(const Path& from, const Path& to);

// Removes a file or folder with everything in it; a failure is ignored (used to clean up).
void removeQuietly(const Path& path);

// A fresh, unused path next to `path` for a hidden working copy of it.
Path siblingTemporary(const Path& path);

}  // namespace tarvi::Folders
