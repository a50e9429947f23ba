#pragma once

#include "core/Format/CaptionStyle.h"
#include "platform/json/JsonReader.h"

namespace tarvi {

// Only set fields are written; every key may be missing or null. "most" is a whole number.
json::Value encode(const CaptionStyle& style);
CaptionStyle decodeCaptionStyle(const json::Reader& reader);

}  // namespace tarvi
