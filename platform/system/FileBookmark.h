#pragma once

#include <optional>

#include "platform/system/Bytes.h"
#include "platform/system/Files.h"

// Our own reference to a file by which it is found again after a move or rename: a record of its
// path, device, inode and size. Resolving looks at the recorded path first, then searches a
// bounded area near it: the old folder with its subfolders, and the old folder's parent with
// its subfolders, a few levels deep. A file with the recorded device, inode and size wins (the
// size guards against a reused inode); otherwise the nearest regular file with the recorded name
// and size is taken (a copy, or a move to another drive).
namespace tarvi::FileBookmark {

// Where a bookmark leads.
struct Resolved {
    Path path;
    // The record no longer describes the file as found (another path, identity or size): a new
    // one should be made.
    bool stale = false;
};

// The record of whatever is at the path (file or folder); nothing when nothing is there.
std::optional<Bytes> make(const Path& path);

// The place the record now leads to; nothing when the bytes are no record of ours or no match is
// found. Reads the file system only.
std::optional<Resolved> resolve(const Bytes& bookmark);

}  // namespace tarvi::FileBookmark
