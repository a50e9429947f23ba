#pragma once

#include "core/Format/Transcript.h"
#include "platform/json/JsonReader.h"

namespace tarvi {

// {"lines": [...], "notes": [...]}, both always written and both required.
json::Value encode(const Transcript& transcript);
Transcript decodeTranscript(const json::Reader& reader);

json::Value encode(const Line& line);
Line decodeLine(const json::Reader& reader);

json::Value encode(const Note& note);
Note decodeNote(const json::Reader& reader);

}  // namespace tarvi
