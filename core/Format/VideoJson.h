#pragma once

#include "core/Format/Idea.h"
#include "core/Format/Video.h"
#include "platform/json/JsonReader.h"

namespace tarvi {

// "aspect" is the aspect's text ("9:16"), never the case name.
json::Value encode(const Video& video);
Video decodeVideo(const json::Reader& reader);

json::Value encode(const Cut& cut);
Cut decodeCut(const json::Reader& reader);

json::Value encode(const Generator& generator);
Generator decodeGenerator(const json::Reader& reader);

json::Value encode(const Idea& idea);
Idea decodeIdea(const json::Reader& reader);

}  // namespace tarvi
