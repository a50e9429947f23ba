/*
 * Writes a source's framing, with its boxes and eye spot, as nested JSON objects and reads it
 * back. The box coder serves both content and face, and the spot coder the eyes, so a change to
 * either shape reaches the framing records too.
 */
#include "core/Format/FramingJson.h"

#include "platform/json/Json.h"

namespace tarvi {

json::Value encode(const Box& box) {
    json::Value out = json::Value::object();
    out["x"] = json::number(box.x);
    out["y"] = json::number(box.y);
    out["w"] = json::number(box.w);
    out["h"] = json::number(box.h);
    return out;
}

// All four numbers are required, and none is checked against the 0 to 1 range of the picture.
Box decodeBox(const json::Reader& reader) {
    return Box{
        .x = reader["x"].number(),
        .y = reader["y"].number(),
        .w = reader["w"].number(),
        .h = reader["h"].number(),
    };
}

json::Value encode(const Spot& spot) {
    json::Value out = json::Value::object();
    out["x"] = json::number(spot.x);
    out["y"] = json::number(spot.y);
    return out;
}

Spot decodeSpot(const json::Reader& reader) {
    return Spot{.x = reader["x"].number(), .y = reader["y"].number()};
}

json::Value encode(const Framing& framing) {
    json::Value out = json::Value::object();
    out["content"] = encode(framing.content);
    out["face"] = encode(framing.face);
    out["split"] = json::number(framing.split);
    json::putOptional(out, "eyes", framing.eyes, [](const Spot& spot) { return encode(spot); });
    return out;
}

// The defaults in Framing play no part here, since content, face and split have to be in the
// record.
Framing decodeFraming(const json::Reader& reader) {
    return Framing{
        .content = decodeBox(reader["content"]),
        .face = decodeBox(reader["face"]),
        .split = reader["split"].number(),
        .eyes = reader.optional("eyes", decodeSpot),
    };
}

}  // namespace tarvi
