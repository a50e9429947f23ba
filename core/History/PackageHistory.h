#pragma once

#include "core/History/History.h"
#include "platform/system/Files.h"

// The undo history's file in the project package: "undo.json", compact JSON
// {"past": [step…], "future": [step…]}, each step {"name": …, "before": {part: base64 JSON…},
// "after": {…}}.
namespace tarvi::ProjectPackage {

// The history stored in the package. Every failure (no file, unreadable, damaged) gives an empty
// history and is not reported. A step whose part data does not decode is dropped, so that undoing
// it can never set a part from data that is not there.
History readHistory(const Path& package);

// Stores the history in the package, replacing "undo.json" atomically: a failed write leaves the
// old file whole. Throws the file error. Removes leftover temporary files first, as a write of
// the project does.
void writeHistory(const History& history, const Path& package);

}  // namespace tarvi::ProjectPackage
