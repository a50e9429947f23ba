/*
 * Turns samples into a JSON object and back, key by key. The three measures share one pair of byte
 * helpers, and the moves go by their names in the raw value table. The lengths of the four lists
 * are not compared here; Samples::count() settles on the shortest.
 */
#include "core/Picking/SamplesJson.h"

#include "core/Format/RecordCoding.h"
#include "platform/json/Json.h"

namespace tarvi::picking {

namespace {

json::Value encodeBytes(const std::vector<std::uint8_t>& bytes) {
    return json::array(bytes, [](std::uint8_t byte) { return json::Value(byte); });
}

std::vector<std::uint8_t> decodeBytes(const json::Reader& reader) {
    return reader.list([](const json::Reader& item) {
        const auto value = item.integer();
        // Tested before the cast, which would wrap: 256 would turn into 0, the worst measure, and
        // -1 into 255, the best.
        if (value < 0 || value > 255) item.fail("not a byte");
        return static_cast<std::uint8_t>(value);
    });
}

}  // namespace

json::Value encode(const Samples& samples) {
    json::Value out = json::Value::object();
    out["rate"] = json::number(samples.rate);
    out["sharpness"] = encodeBytes(samples.sharpness);
    out["exposure"] = encodeBytes(samples.exposure);
    out["steadiness"] = encodeBytes(samples.steadiness);
    out["moves"] = json::array(samples.moves, [](Samples::Move move) { return json::Value(rawValue(move)); });
    return out;
}

Samples decodeSamples(const json::Reader& reader) {
    return Samples{
        .rate = reader["rate"].number(),
        .sharpness = decodeBytes(reader["sharpness"]),
        .exposure = decodeBytes(reader["exposure"]),
        .steadiness = decodeBytes(reader["steadiness"]),
        .moves = reader["moves"].list(decodeRawValue<Samples::Move>),
    };
}

}  // namespace tarvi::picking
