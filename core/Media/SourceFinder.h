#pragma once

#include <set>

#include "core/Format/Project.h"

// Reconciles the project's sources with where their files are now.
namespace tarvi::SourceFinder {

// For each source: a file still at its path gains a bookmark if it has none; a file no longer
// there is followed by its bookmark, whose new path is adopted and whose stale bookmark is renewed;
// a file found neither way is missing, and its path and bookmark are left as they were. Only
// `path` and `bookmark` of sources change. Gives the ids of the missing sources. Never throws.
// Synchronous file-system queries on the caller's thread.
std::set<Uuid> find(Project& project);

}  // namespace tarvi::SourceFinder
