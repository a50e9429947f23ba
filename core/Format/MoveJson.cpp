/*
 * Writes placements and the moves built from them as JSON and reads them back. All fields are
 * optional, so neither decoder asks for a key, and a move codes its two ends through the placement
 * functions.
 */
#include "core/Format/MoveJson.h"

#include "platform/json/Json.h"

namespace tarvi {

json::Value encode(const Placement& placement) {
    json::Value out = json::Value::object();
    json::putOptional(out, "x", placement.x);
    json::putOptional(out, "y", placement.y);
    json::putOptional(out, "scale", placement.scale);
    json::putOptional(out, "rotation", placement.rotation);
    return out;
}

Placement decodePlacement(const json::Reader& reader) {
    return Placement{
        .x = reader.optionalNumber("x"),
        .y = reader.optionalNumber("y"),
        .scale = reader.optionalNumber("scale"),
        .rotation = reader.optionalNumber("rotation"),
    };
}

json::Value encode(const Move& move) {
    const auto placement = [](const Placement& value) { return encode(value); };
    json::Value out = json::Value::object();
    // A placement with no components is written as {} and reads back as present, so it still
    // differs from a missing one when moves are compared.
    json::putOptional(out, "from", move.from, placement);
    json::putOptional(out, "to", move.to, placement);
    json::putOptional(out, "ease", move.ease);
    json::putOptional(out, "enter", move.enter);
    json::putOptional(out, "exit", move.exit);
    return out;
}

// The curve name is not checked here; Ease::named treats an unknown one as the smooth curve.
Move decodeMove(const json::Reader& reader) {
    return Move{
        .from = reader.optional("from", decodePlacement),
        .to = reader.optional("to", decodePlacement),
        .ease = reader.optionalString("ease"),
        .enter = reader.optionalString("enter"),
        .exit = reader.optionalString("exit"),
    };
}

}  // namespace tarvi
