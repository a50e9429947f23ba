#pragma once

#include <map>
#include <set>
#include <vector>

#include "core/Editing/Monitoring.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// A snapshot of the lanes muted for good in a project's videos. Lane mutes are changed without an
// undo step; the editor takes a snapshot before stepping through the history and puts it back
// afterwards, so undo and redo never change them.
struct Mutes {
    // Each video's muted lanes, for the videos whose look has a mix with a list (even an empty one).
    std::map<Uuid, std::vector<Monitoring::Lane>> rows;
    // Every video that existed when the snapshot was taken.
    std::set<Uuid> seen;

    bool operator==(const Mutes&) const = default;
};

}  // namespace tarvi
