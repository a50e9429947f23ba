/*
 * Writes clips, clip summaries and bookmarks as JSON objects and reads them back. Each encode
 * fills an object key by key and its decode partner reads the same keys, so a key or its type has
 * to change in both together. Required fields are assigned directly and read through reader[...],
 * while optional ones go through putOptional and the reader's optional calls. A clip hands its
 * nested summary and runs to their own coders.
 */
#include "core/Format/ClipJson.h"

#include "core/AI/RunJson.h"
#include "platform/json/Json.h"

namespace tarvi {

json::Value encode(const Clip& clip) {
    json::Value out = json::Value::object();
    out["id"] = json::uuid(clip.id);
    out["number"] = clip.number;
    json::putOptional(out, "part", clip.part);
    out["source"] = json::uuid(clip.source);
    out["start"] = json::number(clip.start);
    out["end"] = json::number(clip.end);
    out["marks"] = json::array(clip.marks, json::number);
    json::putOptional(out, "rating", clip.rating);
    // encode is overloaded, so its bare name does not say which function is meant; the lambda's
    // parameter type does.
    json::putOptional(out, "summary", clip.summary, [](const Clip::Summary& summary) { return encode(summary); });
    json::putOptional(out, "name", clip.name);
    json::putOptional(out, "runs", clip.runs, [](const Runs& runs) { return encode(runs); });
    return out;
}

Clip decodeClip(const json::Reader& reader) {
    // Designated initialisers have to follow the order in which Clip declares its fields. A field
    // left out here still compiles and silently takes its default, which for the id is a fresh
    // random one.
    return Clip{
        .id = reader["id"].uuid(),
        .number = reader["number"].integer(),
        .part = reader.optionalString("part"),
        .source = reader["source"].uuid(),
        .start = reader["start"].number(),
        .end = reader["end"].number(),
        .marks = reader["marks"].list([](const json::Reader& mark) { return mark.number(); }),
        .rating = reader.optionalInteger("rating"),
        .summary = reader.optional("summary", decodeClipSummary),
        .name = reader.optionalString("name"),
        .runs = reader.optional("runs", decodeRuns),
    };
}

json::Value encode(const Clip::Summary& summary) {
    json::Value out = json::Value::object();
    out["title"] = summary.title;
    out["summary"] = summary.summary;
    json::putOptional(out, "energy", summary.energy);
    json::putOptional(out, "kind", summary.kind);
    json::putOptional(out, "unsure", summary.unsure);
    json::putOptional(out, "keyLine", summary.keyLine);
    return out;
}

// Energy and kind are read as plain strings and matched against no list of known words, so
// unfamiliar ones get through.
Clip::Summary decodeClipSummary(const json::Reader& reader) {
    return Clip::Summary{
        .title = reader["title"].string(),
        .summary = reader["summary"].string(),
        .energy = reader.optionalString("energy"),
        .kind = reader.optionalString("kind"),
        .unsure = reader.optionalString("unsure"),
        .keyLine = reader.optionalUuid("keyLine"),
    };
}

json::Value encode(const Bookmark& bookmark) {
    json::Value out = json::Value::object();
    out["id"] = json::uuid(bookmark.id);
    out["number"] = bookmark.number;
    out["source"] = json::uuid(bookmark.source);
    out["at"] = json::number(bookmark.at);
    json::putOptional(out, "end", bookmark.end);
    json::putOptional(out, "note", bookmark.note);
    return out;
}

// The end is taken as it stands and is not compared with the start time.
Bookmark decodeBookmark(const json::Reader& reader) {
    return Bookmark{
        .id = reader["id"].uuid(),
        .number = reader["number"].integer(),
        .source = reader["source"].uuid(),
        .at = reader["at"].number(),
        .end = reader.optionalNumber("end"),
        .note = reader.optionalString("note"),
    };
}

}  // namespace tarvi
