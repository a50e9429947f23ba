#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/system/Bytes.h"

namespace tarvi {

using Path = std::filesystem::path;

namespace Files {
// The whole file; throws FileError when it cannot be read (missing, a folder, no access).
Bytes read(const Path& path);
std::string readText(const Path& path);

// Replaces the file whole: the bytes go to a temporary file in the same folder, which is
// flushed to disk and renamed over the old one, so readers see the old file or the new one,
// never a part. Throws FileError; the temporary file is removed on failure.
void writeAtomically(const Path& path, const Bytes& bytes);
void writeAtomically(const Path& path, std::string_view text);
// The same, the new file getting exactly the mode given (no umask) when there is one.
void writeAtomically(const Path& path, const Bytes& bytes, std::optional<std::filesystem::perms> mode);
void writeAtomically(const Path& path, std::string_view text, std::optional<std::filesystem::perms> mode);

// Removes the temporary files that writeAtomically left in the folder when its process was killed
// mid-write. A temporary file that a running writer still owns is kept. Fails quietly.
void removeLeftoverTemporaries(const Path& folder);

// A hidden name beside the path for a file or folder on its way there: ".NAME.<id>.tmp", the name
// writeAtomically writes through.
Path temporaryPathFor(const Path& path);
// Removes, anywhere under the folder, the temporary files and folders named as temporaryPathFor()
// names them that no one is writing: nothing in them changed for longer than `idle`, and a file is
// not locked by a running writeAtomically. A process killed mid-write leaves them. Fails quietly.
void removeAbandonedTemporaries(const Path& folder, std::chrono::seconds idle);

// Makes a new file, readable and writable by the user only, holding the pieces one after
// another. Fails when something is at the path already. Throws FileError; a partly written
// file is removed.
void writeNewPrivate(const Path& path, std::initializer_list<std::span<const std::uint8_t>> pieces);

// Whether a copy's source may be reached through a symbolic link at its path.
enum class Links { follow, refuse };

// Copies a regular file's bytes, block by block, to a new file at `to`; fails when something is
// there already. With Links::refuse a link at `from` is not followed but refused. Throws
// FileError (also for a source that is not a regular file), or Cancelled when the process ends
// meanwhile (ProcessEnd); a partly written copy is removed.
void copyNew(const Path& from, const Path& to, Links links = Links::follow);

// Whether two paths hold files of equal bytes: the sizes are compared first, then the bytes
// block by block, so that neither file is read whole. False when either is not a readable file.
// Throws Cancelled when the process ends meanwhile (ProcessEnd).
bool sameContents(const Path& a, const Path& b);

// Makes the folder with any missing parents; a folder already there is fine. Throws FileError
// when something else stands in the way.
void makeFolders(const Path& folder);

// Whether anything (file, folder, link) is at the path.
bool exists(const Path& path);

// The last component of a path, the name shown for it: "Clip 01.mov" for /a/b/Clip 01.mov, and
// "a.tvproj" for h/a.tvproj/ too.
std::string lastComponent(const Path& path);
}  // namespace Files

}  // namespace tarvi
