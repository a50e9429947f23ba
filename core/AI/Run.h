#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/AI/KitId.h"
#include "core/Format/RawValue.h"
#include "platform/system/Date.h"

namespace tarvi {

// The record of one AI kit run, kept on the clips, videos and ideas the run worked on.
struct Run {
    // Who made the run.
    enum class By {
        app,  // a kit command of the application
        mcp,  // the assistant over MCP
    };

    Date at;
    By by = By::app;
    // The engine or model id the run used; absent when none.
    std::optional<std::string> with;

    // The run in words for a list of runs: the kit's past-tense word, the time as "7 Mar, 14:05"
    // (British day and month, 24-hour clock, local time), and " by MCP" for the assistant's runs.
    std::string said(KitId kit) const;

    bool operator==(const Run&) const = default;
};

template <>
struct RawValues<Run::By> {
    static constexpr std::array table{std::pair{Run::By::app, std::string_view("app")},
                                      std::pair{Run::By::mcp, std::string_view("mcp")}};
};

// The runs recorded on a clip or a video, keyed by the kit's text. The map may hold keys that name
// no kit when a file was written by hand; they are kept as read.
using Runs = std::map<std::string, Run>;

// Records run under the kit, making the map when there is none and replacing an earlier run of
// the same kit.
void recordRun(std::optional<Runs>& runs, KitId kit, const Run& run);
// The run recorded under the kit, if any.
std::optional<Run> lastRun(const std::optional<Runs>& runs, KitId kit);

}  // namespace tarvi
