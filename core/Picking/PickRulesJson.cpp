/*
 * Converts pick rules to a JSON object and back, one key for each field. The two functions must
 * stay in step: a field added to the struct needs a line in both, or it is lost on the way
 * through.
 */
#include "core/Picking/PickRulesJson.h"

#include "core/Format/RecordCoding.h"
#include "platform/json/Json.h"

namespace tarvi::picking {

json::Value encode(const PickRules& rules) {
    json::Value out = json::Value::object();
    out["sharpness"] = json::number(rules.sharpness);
    out["exposure"] = json::number(rules.exposure);
    out["steadiness"] = json::number(rules.steadiness);
    out["least"] = json::number(rules.least);
    out["shortest"] = json::number(rules.shortest);
    out["longest"] = json::number(rules.longest);
    out["bridge"] = json::number(rules.bridge);
    // An absent set and an empty one are different rules: without a set scoring skips the move
    // filter, while an empty set leaves every sample without a score.
    json::putOptional(out, "moves", rules.moves, [](const std::set<Samples::Move>& moves) {
        return json::array(moves, [](Samples::Move move) { return json::Value(rawValue(move)); });
    });
    out["voice"] = rawValue(rules.voice);
    out["loud"] = rawValue(rules.loud);
    return out;
}

PickRules decodePickRules(const json::Reader& reader) {
    // The initializers have to follow the order of the fields in the struct. moves is left out
    // here and so starts absent.
    PickRules rules{
        .sharpness = reader["sharpness"].number(),
        .exposure = reader["exposure"].number(),
        .steadiness = reader["steadiness"].number(),
        .least = reader["least"].number(),
        .shortest = reader["shortest"].number(),
        .longest = reader["longest"].number(),
        .bridge = reader["bridge"].number(),
        .voice = decodeRawValue<PickRules::Behaviour>(reader["voice"]),
        .loud = decodeRawValue<PickRules::Behaviour>(reader["loud"]),
    };
    if (const auto moves = reader.optional("moves")) {
        const auto list = moves->list(decodeRawValue<Samples::Move>);
        // A move listed twice collapses into one.
        rules.moves = std::set<Samples::Move>(list.begin(), list.end());
    }
    return rules;
}

}  // namespace tarvi::picking
