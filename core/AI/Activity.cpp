#include "core/AI/Activity.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/json/Json.h"
#include "platform/system/FileDescriptor.h"

namespace tarvi {

namespace {

void escapeAll(std::string& text, std::string_view character, std::string_view escape) {
    for (std::size_t at = text.find(character); at != std::string::npos;
         at = text.find(character, at + escape.size()))
        text.replace(at, character.size(), escape);
}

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
    // Compact JSON escapes the ASCII line breaks; the Unicode ones (NEL, LINE SEPARATOR,
    // PARAGRAPH SEPARATOR) it leaves as they are, and a reader cuts lines at them too, so they are
    // escaped here: an entry never spans two lines. Outside strings JSON holds none of them.
    std::string line = json::dump(object, json::Style::compact);
    escapeAll(line, "\xC2\x85", "\\u0085");
    escapeAll(line, "\xE2\x80\xA8", "\\u2028");
    escapeAll(line, "\xE2\x80\xA9", "\\u2029");
    return line + "\n";
}

// The length of the line break at `at` (0 when there is none): LF, VT, FF, CR, CR LF, NEL, LINE
// SEPARATOR, PARAGRAPH SEPARATOR.
std::size_t lineBreakAt(std::string_view text, std::size_t at) {
    const char c = text[at];
    if (c == '\r') return text.substr(at, 2) == "\r\n" ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f') return 1;
    if (text.substr(at, 2) == "\xC2\x85") return 2;
    if (text.substr(at, 3) == "\xE2\x80\xA8" || text.substr(at, 3) == "\xE2\x80\xA9") return 3;
    return 0;
}

std::optional<Date> dateIn(const json::Reader& value) {
    return Date::fromIso8601(value.string());
}

std::optional<Activity> decodeLine(std::string_view line) {
    try {
        const json::Value value = json::parse(line);
        const json::Reader reader(value);
        Activity activity{.kind = reader["kind"].string(), .title = reader["title"].string()};
        activity.engine = reader.optionalString("engine");
        const auto started = dateIn(reader["started"]);
        if (!started) return std::nullopt;
        activity.started = *started;
        if (const auto ended = reader.optional("ended")) {
            activity.ended = dateIn(*ended);
            if (!activity.ended) return std::nullopt;
        }
        activity.state = reader["state"].string();
        activity.cost = reader.optionalNumber("cost");
        activity.error = reader.optionalString("error");
        activity.request = reader.optionalString("request");
        activity.reply = reader.optionalString("reply");
        return activity;
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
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

namespace {

// The lines of the log, without their breaks; empty lines left out.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t lineStart = 0;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t breakLength = at < text.size() ? lineBreakAt(text, at) : 1;
        if (breakLength == 0) {
            ++at;
            continue;
        }
        if (at > lineStart) lines.push_back(text.substr(lineStart, at - lineStart));
        at += breakLength;
        lineStart = at;
    }
    return lines;
}

std::string logText(const Path& package) {
    try {
        return Files::readText(package / "activity.jsonl");
    } catch (const FileError&) {
        return {};
    }
}

}  // namespace

std::vector<Activity> Activity::read(const Path& package) {
    const std::string text = logText(package);
    std::vector<Activity> entries;
    for (const std::string_view line : linesOf(text))
        if (auto entry = decodeLine(line)) entries.push_back(std::move(*entry));
    return entries;
}

std::vector<Activity> Activity::newest(const Path& package, std::size_t count) {
    const std::string text = logText(package);
    const std::vector<std::string_view> lines = linesOf(text);
    std::vector<Activity> entries;
    for (auto line = lines.rbegin(); line != lines.rend() && entries.size() < count; ++line)
        if (auto entry = decodeLine(*line)) entries.push_back(std::move(*entry));
    return entries;
}

}  // namespace tarvi
