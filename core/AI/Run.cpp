/*
 * Words a kit run for display and keeps the latest run of each kit in a map that is made when the
 * first one is recorded.
 */
#include "core/AI/Run.h"

#include "core/AI/Kit.h"
#include "platform/system/DateText.h"

namespace tarvi {

std::string Run::said(KitId kit) const {
    return Toolkit::kit(kit).done + " " + britishDayAndTime(at) + (by == By::mcp ? " by MCP" : "");
}

void recordRun(std::optional<Runs>& runs, KitId kit, const Run& run) {
    if (!runs) runs.emplace();
    (*runs)[std::string(rawValue(kit))] = run;
}

// Gives a copy, so a later recordRun() does not change it. A missing map and a missing entry look
// the same to the caller.
std::optional<Run> lastRun(const std::optional<Runs>& runs, KitId kit) {
    if (!runs) return std::nullopt;
    const auto found = runs->find(std::string(rawValue(kit)));
    return found == runs->end() ? std::nullopt : std::optional<Run>(found->second);
}

}  // namespace tarvi
