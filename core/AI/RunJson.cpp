/*
 * Converts a run, and a map of runs, to JSON and back, with the map versions applying the
 * single-run ones to each entry.
 */
#include "core/AI/RunJson.h"

#include "core/Format/RecordCoding.h"
#include "platform/json/Json.h"

namespace tarvi {

json::Value encode(const Run& run) {
    json::Value out = json::Value::object();
    out["at"] = json::date(run.at);
    out["by"] = rawValue(run.by);
    json::putOptional(out, "with", run.with);
    return out;
}

Run decodeRun(const json::Reader& reader) {
    return Run{
        .at = reader["at"].date(),
        .by = decodeRawValue<Run::By>(reader["by"]),
        .with = reader.optionalString("with"),
    };
}

json::Value encode(const Runs& runs) {
    json::Value out = json::Value::object();
    // Keys are copied as they stand, so one that names no kit is written out again.
    for (const auto& [kit, run] : runs) out[kit] = encode(run);
    return out;
}

Runs decodeRuns(const json::Reader& reader) { return reader.map(decodeRun); }

}  // namespace tarvi
