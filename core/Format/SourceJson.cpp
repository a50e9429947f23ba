/*
 * Turns source groups, sources and their stream marker files into JSON objects and back. Each
 * encode() spells out its keys and the matching decode function reads the same ones, so a renamed
 * key must change on both sides together. A source nests its stream and framing as objects made by
 * their own coding functions.
 */
#include "core/Format/SourceJson.h"

#include "core/Format/FramingJson.h"
#include "core/Format/RecordCoding.h"
#include "platform/json/Json.h"

namespace tarvi {

json::Value encode(const SourceGroup& group) {
    json::Value out = json::Value::object();
    out["id"] = json::uuid(group.id);
    out["name"] = group.name;
    return out;
}

SourceGroup decodeSourceGroup(const json::Reader& reader) {
    return SourceGroup{.id = reader["id"].uuid(), .name = reader["name"].string()};
}

json::Value encode(const Source& source) {
    json::Value out = json::Value::object();
    out["id"] = json::uuid(source.id);
    out["group"] = json::uuid(source.group);
    out["path"] = source.path;
    json::putOptional(out, "bookmark", source.bookmark, json::base64);
    out["kind"] = rawValue(source.kind);
    out["length"] = json::number(source.length);
    json::putOptional(out, "note", source.note);
    // encode is an overloaded name and cannot be passed as a callable by itself, so the lambda
    // picks the overload; decodeSourceStream has a name of its own and goes in directly.
    json::putOptional(out, "stream", source.stream, [](const Source::Stream& stream) { return encode(stream); });
    json::putOptional(out, "framing", source.framing, [](const Framing& framing) { return encode(framing); });
    return out;
}

Source decodeSource(const json::Reader& reader) {
    // A field missing from this list would silently take its default, which for id is a fresh
    // random one that nothing in the project points at.
    return Source{
        .id = reader["id"].uuid(),
        .group = reader["group"].uuid(),
        .path = reader["path"].string(),
        .bookmark = reader.optionalBase64("bookmark"),
        .kind = decodeRawValue<Source::Kind>(reader["kind"]),
        .length = reader["length"].number(),
        .note = reader.optionalString("note"),
        .stream = reader.optional("stream", decodeSourceStream),
        .framing = reader.optional("framing", decodeFraming),
    };
}

json::Value encode(const Source::Stream& stream) {
    json::Value out = json::Value::object();
    out["markersName"] = stream.markersName;
    out["markers"] = *stream.markers;
    return out;
}

Source::Stream decodeSourceStream(const json::Reader& reader) {
    return Source::Stream{.markersName = reader["markersName"].string(), .markers = reader["markers"].string()};
}

}  // namespace tarvi
