#include "core/Format/Project.h"

#include <algorithm>

namespace tarvi {

const Source* Project::source(const Uuid& id) const {
    const auto found = std::find_if(sources.begin(), sources.end(), [&](const Source& each) { return each.id == id; });
    return found == sources.end() ? nullptr : &*found;
}

bool Project::sameButTranscripts(const Project& other) const { return storedFields() == other.storedFields(); }

}  // namespace tarvi
