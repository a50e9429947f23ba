#pragma once

#include "core/Format/Move.h"
#include "platform/json/JsonReader.h"

namespace tarvi {

// Every key may be missing or null; absent fields are left out, so an empty record is {}.
json::Value encode(const Placement& placement);
Placement decodePlacement(const json::Reader& reader);

json::Value encode(const Move& move);
Move decodeMove(const json::Reader& reader);

}  // namespace tarvi
