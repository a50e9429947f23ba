#include "core/History/PackageHistory.h"

#include <vector>

#include "core/Format/ProjectPackage.h"
#include "platform/json/Json.h"

namespace tarvi::ProjectPackage {

namespace {

const Path historyFile = "undo.json";

json::Value encode(const PartData& parts) {
    json::Value out = json::Value::object();
    for (const auto& [name, data] : parts) out[name] = json::base64(data);
    return out;
}

json::Value encode(const History::Step& step) {
    json::Value out = json::Value::object();
    out["name"] = step.name;
    out["before"] = encode(*step.before);
    out["after"] = encode(*step.after);
    return out;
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
    json::Value out = json::Value::object();
    out["past"] = json::array(history.past(), [](const History::Step& step) { return encode(step); });
    out["future"] = json::array(history.future(), [](const History::Step& step) { return encode(step); });
    removeLeftovers(package);
    Files::writeAtomically(package / historyFile, json::dump(out, json::Style::compact));
}

}  // namespace tarvi::ProjectPackage
