#include "core/History/PackageHistory.h"

#include <string>
#include <utility>
#include <vector>

#include "core/Format/ProjectPackage.h"
#include "platform/json/Json.h"

namespace tarvi::ProjectPackage {

namespace {

const Path historyFile = "undo.json";

// The history is written without building a JSON value of it: a long one holds tens of megabytes
// of base64 text, which a value would copy twice more. The text is the one json::dump gives of
// such a value: keys sorted, compact.
void appendText(std::string& out, const std::string& text) { out += json::dump(json::Value(text), json::Style::compact); }

void append(std::string& out, const PartData& parts) {
    out += '{';
    bool first = true;
    for (const auto& [name, data] : parts) {
        if (!std::exchange(first, false)) out += ',';
        appendText(out, name);
        out += ":\"";
        out += Base64::encode(data);
        out += '"';
    }
    out += '}';
}

void append(std::string& out, const std::vector<History::Step>& steps) {
    out += '[';
    bool first = true;
    for (const auto& step : steps) {
        if (!std::exchange(first, false)) out += ',';
        out += "{\"after\":";
        append(out, *step.after);
        out += ",\"before\":";
        append(out, *step.before);
        out += ",\"name\":";
        appendText(out, step.name);
        out += '}';
    }
    out += ']';
}

PartData decodePartData(const json::Reader& reader) {
    return reader.map([](const json::Reader& data) { return data.base64(); });
}

History::Step decodeStep(const json::Reader& reader) {
    return History::Step{
        .name = reader["name"].string(),
        .before = decodePartData(reader["before"]),
        .after = decodePartData(reader["after"]),
    };
}

// The steps of a stored list that can be undone and redone as stored.
std::vector<History::Step> usableSteps(const json::Reader& list) {
    auto steps = list.list(decodeStep);
    std::erase_if(steps, [](const History::Step& step) {
        return !Parts::decodes(*step.before) || !Parts::decodes(*step.after);
    });
    return steps;
}

}  // namespace

History readHistory(const Path& package) {
    try {
        const auto document = json::parse(Files::read(package / historyFile));
        const json::Reader root(document);
        // Both lists are read before either is used: a damaged "future" empties the whole history.
        auto past = usableSteps(root["past"]);
        auto future = usableSteps(root["future"]);
        return History(std::move(past), std::move(future));
    } catch (const std::exception&) {
        return History();
    }
}

void writeHistory(const History& history, const Path& package) {
    std::size_t size = 32;
    for (const auto* steps : {&history.past(), &history.future()})
        for (const auto& step : *steps) size += History::storedSize(step);
    std::string out;
    out.reserve(size);
    out += "{\"future\":";
    append(out, history.future());
    out += ",\"past\":";
    append(out, history.past());
    out += '}';
    removeLeftovers(package);
    Files::writeAtomically(package / historyFile, out);
}

}  // namespace tarvi::ProjectPackage
