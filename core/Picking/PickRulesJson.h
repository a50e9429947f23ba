#pragma once

#include "core/Picking/PickRules.h"
#include "platform/json/JsonReader.h"

namespace tarvi::picking {

// Keyed by the field names. The seven numbers, "voice" and "loud" are required (defaults do not
// fill in); "moves" may be missing or null and is written only when present.
json::Value encode(const PickRules& rules);
PickRules decodePickRules(const json::Reader& reader);

}  // namespace tarvi::picking
