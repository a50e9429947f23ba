#pragma once

#include "core/Format/Project.h"
#include "platform/json/JsonReader.h"

namespace tarvi {

// The form of "project.json": every field but the transcripts, which never appear in it. Ten
// keys are required; "ideas", "captionStyle" and "language" are written only when present. A
// decoded project has no transcripts.
json::Value encode(const Project& project);
Project decodeProject(const json::Reader& reader);

}  // namespace tarvi
