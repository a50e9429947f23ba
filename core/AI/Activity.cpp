#include "core/AI/Activity.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/json/Json.h"
#include "platform/system/FileDescriptor.h"

namespace tarvi {

namespace {

std::string lineOf(const Activity& activity) {
    json::Value object = json::Value::object();
    object["kind"] = activity.kind;
    object["title"] = activity.title;
    json::putOptional(object, "engine", activity.engine);
    object["started"] = activity.started.iso8601();
    json::putOptional(object, "ended", activity.ended, [](Date date) { return date.iso8601(); });
    object["state"] = activity.state;
    json::putOptional(object, "cost", activity.cost, json::number);
    json::putOptional(object, "error", activity.error);
    json::putOptional(object, "request", activity.request);
    json::putOptional(object, "reply", activity.reply);
    // Compact JSON escapes every line break, so an entry never spans two lines.
    return json::dump(object, json::Style::compact) + "\n";
}

}  // namespace

void Activity::log(const Activity& activity, const Path& package) {
    std::string line;
    try {
        line = lineOf(activity);
    } catch (const std::exception&) {
        return;  // a cost that is not a number: the entry cannot be written
    }
    const Path file = package / "activity.jsonl";
    const FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.valid()) return;
    // One write of the whole line, so that an entry is never split by another writer.
    [[maybe_unused]] const auto written = ::write(fd.get(), line.data(), line.size());
}

}  // namespace tarvi
