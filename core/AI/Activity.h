#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system/Date.h"
#include "platform/system/Files.h"

namespace tarvi {

// One entry of a project's activity log: what ran (a transcription, an AI request), with which
// engine, when, and how it ended. Made "running" when the run starts, finished by its caller
// ("done", "failed" or "stopped" with its end time) and appended only then.
struct Activity {
    std::string kind;
    std::string title;
    std::optional<std::string> engine;
    Date started;
    std::optional<Date> ended;
    std::string state = "running";
    // US dollars.
    std::optional<double> cost;
    std::optional<std::string> error;
    std::optional<std::string> request;
    std::optional<std::string> reply;

    bool operator==(const Activity&) const = default;

    // Appends the entry as one JSON line (sorted keys, ISO 8601 dates) to "activity.jsonl" in the
    // package folder, making the file when it is missing. Never fails: an entry that cannot be
    // written is lost, the run it records is not disturbed.
    static void log(const Activity& activity, const Path& package);
    // Every readable entry of "activity.jsonl" in the package folder, in file order. A missing or
    // unreadable file reads as no entries; a damaged line hides only itself.
    static std::vector<Activity> read(const Path& package);
    // The last `count` readable entries, the newest first; only those are decoded.
    static std::vector<Activity> newest(const Path& package, std::size_t count);
};

}  // namespace tarvi
