#pragma once

#include "core/Format/Framing.h"
#include "platform/json/JsonReader.h"

namespace tarvi {

json::Value encode(const Box& box);
Box decodeBox(const json::Reader& reader);

json::Value encode(const Spot& spot);
Spot decodeSpot(const json::Reader& reader);

// "content", "face" and "split" are required; "eyes" is written only when set.
json::Value encode(const Framing& framing);
Framing decodeFraming(const json::Reader& reader);

}  // namespace tarvi
