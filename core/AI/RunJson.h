#pragma once

#include "core/AI/Run.h"
#include "platform/json/JsonReader.h"

namespace tarvi {

// {"at": seconds since 2001, "by": "app" | "mcp", "with"?: text}
json::Value encode(const Run& run);
Run decodeRun(const json::Reader& reader);

// An object keyed by kit text.
json::Value encode(const Runs& runs);
Runs decodeRuns(const json::Reader& reader);

}  // namespace tarvi
