/*
 * Codes videos and ideas, with the cuts and generators inside them, as JSON objects and back.
 * Videos and ideas share one pair of functions for their cuts, so a change to a cut's keys reaches
 * both. Nested looks, runs and generators go through coding functions of their own. Values that
 * may be absent pass through as optionals and are not replaced by defaults here.
 */
#include "core/Format/VideoJson.h"

#include "core/AI/RunJson.h"
#include "core/Format/LookJson.h"
#include "core/Format/RecordCoding.h"
#include "platform/json/Json.h"

namespace tarvi {

json::Value encode(const Video& video) {
    json::Value out = json::Value::object();
    out["id"] = json::uuid(video.id);
    out["number"] = video.number;
    json::putOptional(out, "part", video.part);
    out["title"] = video.title;
    // The text comes from the RawValues table in Video.h, so an aspect added to the enum needs its
    // pair there as well.
    out["aspect"] = rawValue(video.aspect);
    // The order of the array is the playing order. No start on the video is stored with a cut, so
    // the order must survive coding for the video to play the same.
    out["cuts"] = encodeList(video.cuts);
    // An absent look is not written out as Look(): the two stand for the same look but compare
    // unequal, so the video would no longer equal the one it was coded from.
    json::putOptional(out, "look", video.look, [](const Look& look) { return encode(look); });
    json::putOptional(out, "runs", video.runs, [](const Runs& runs) { return encode(runs); });
    return out;
}

Video decodeVideo(const json::Reader& reader) {
    return Video{
        .id = reader["id"].uuid(),
        .number = reader["number"].integer(),
        .part = reader.optionalString("part"),
        .title = reader["title"].string(),
        .aspect = decodeRawValue<Video::Aspect>(reader["aspect"]),
        .cuts = reader["cuts"].list(decodeCut),
        .look = reader.optional("look", decodeLook),
        .runs = reader.optional("runs", decodeRuns),
    };
}

json::Value encode(const Cut& cut) {
    json::Value out = json::Value::object();
    out["id"] = json::uuid(cut.id);
    out["source"] = json::uuid(cut.source);
    out["start"] = json::number(cut.start);
    out["end"] = json::number(cut.end);
    json::putOptional(out, "role", cut.role);
    json::putOptional(out, "generator", cut.generator, [](const Generator& generator) { return encode(generator); });
    json::putOptional(out, "muted", cut.muted);
    return out;
}

Cut decodeCut(const json::Reader& reader) {
    return Cut{
        .id = reader["id"].uuid(),
        .source = reader["source"].uuid(),
        .start = reader["start"].number(),
        .end = reader["end"].number(),
        .role = reader.optionalString("role"),
        .generator = reader.optional("generator", decodeGenerator),
        .muted = reader.optionalBoolean("muted"),
    };
}

json::Value encode(const Generator& generator) {
    json::Value out = json::Value::object();
    out["playbook"] = generator.playbook;
    out["version"] = generator.version;
    json::putOptional(out, "values", generator.values, json::stringMap);
    return out;
}

Generator decodeGenerator(const json::Reader& reader) {
    // stringMap() is a member of the reader, so a lambda wraps it into a callable for optional();
    // free functions such as decodeGenerator go in by name.
    return Generator{
        .playbook = reader["playbook"].string(),
        .version = reader["version"].integer(),
        .values = reader.optional("values", [](const json::Reader& values) { return values.stringMap(); }),
    };
}

json::Value encode(const Idea& idea) {
    json::Value out = json::Value::object();
    out["id"] = json::uuid(idea.id);
    out["title"] = idea.title;
    out["hook"] = idea.hook;
    out["why"] = idea.why;
    json::putOptional(out, "format", idea.format);
    out["cuts"] = encodeList(idea.cuts);
    json::putOptional(out, "instruction", idea.instruction);
    // An idea holds at most one run, while a video holds Runs, which are looked up by kit.
    json::putOptional(out, "run", idea.run, [](const Run& run) { return encode(run); });
    return out;
}

Idea decodeIdea(const json::Reader& reader) {
    return Idea{
        .id = reader["id"].uuid(),
        .title = reader["title"].string(),
        .hook = reader["hook"].string(),
        .why = reader["why"].string(),
        .format = reader.optionalString("format"),
        .cuts = reader["cuts"].list(decodeCut),
        .instruction = reader.optionalString("instruction"),
        .run = reader.optional("run", decodeRun),
    };
}

}  // namespace tarvi
