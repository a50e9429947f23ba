#include "core/AI/Run.h"

namespace tarvi {

void recordRun(std::optional<Runs>& runs, KitId kit, const Run& run) {
    if (!runs) runs.emplace();
    (*runs)[std::string(rawValue(kit))] = run;
}

}  // namespace tarvi
