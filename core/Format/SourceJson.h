#pragma once

#include "core/Format/Source.h"
#include "platform/json/JsonReader.h"

namespace tarvi {

json::Value encode(const SourceGroup& group);
SourceGroup decodeSourceGroup(const json::Reader& reader);

// "bookmark" is base64 text; "kind" is "stream" or "file".
json::Value encode(const Source& source);
Source decodeSource(const json::Reader& reader);

json::Value encode(const Source::Stream& stream);
Source::Stream decodeSourceStream(const json::Reader& reader);

}  // namespace tarvi
