#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "core/Format/Project.h"

// The plain-text overview of a project that the command line prints: groups with their sources,
// each source's clips, then bookmarks, videos and one line of totals. Numbers are written without
// the process's locale; the texts the project stores are written on one line each, escaped as
// TerminalText::escapedInLine escapes them.
namespace tarvi::ProjectSummary {

// The whole summary, lines joined by "\n" with none after the last. missing holds the ids of
// sources whose files were not found; the totals count every id in it.
std::string text(const Project& project, const std::set<Uuid>& missing);

// Whole minutes and seconds, "m:ss", with hours in front from one hour on, "h:mm:ss"; the
// fraction is dropped (floor). A negative time prints its negative parts ("-1:-5" for -65 s).
// A time that is not finite or beyond the range of whole seconds gives "-:--".
std::string clock(double seconds);

// The number, a space and the word, with "s" after it unless the number is 1: "0 lines", "1 line".
std::string count(std::int64_t number, std::string_view word);

}  // namespace tarvi::ProjectSummary
