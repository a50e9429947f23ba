#pragma once

#include "platform/system/Files.h"

// Folders a program keeps its own files in below a root it owns (a project package, its cache).
// Whoever made the root may have put a symbolic link where such a folder belongs: writing or
// sweeping through it would act on a folder of their choosing, so a folder counts as one's own only
// when it, and every folder on the way to it, resolves inside the root.
namespace tarvi::OwnFolders {

// Whether `root / name` is the root's own: each folder on the way that is there resolves to a
// folder inside the root (true when none is there yet).
bool isOwn(const Path& root, const Path& name);

// `root / name` (`name` relative: "transcripts", "media/sounds"), made with the folders on the way
// when missing; the root is made too when it is missing. Throws UserError when a folder on the way
// resolves outside the root, before anything is made through it; FileError when one cannot be made.
Path made(const Path& root, const Path& name);

}  // namespace tarvi::OwnFolders
