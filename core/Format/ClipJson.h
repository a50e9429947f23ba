#pragma once

#include "core/Format/Bookmark.h"
#include "core/Format/Clip.h"
#include "platform/json/JsonReader.h"

namespace tarvi {

// "marks" is required even when empty; "runs" is an object keyed by kit text.
json::Value encode(const Clip& clip);
Clip decodeClip(const json::Reader& reader);

json::Value encode(const Clip::Summary& summary);
Clip::Summary decodeClipSummary(const json::Reader& reader);

json::Value encode(const Bookmark& bookmark);
Bookmark decodeBookmark(const json::Reader& reader);

}  // namespace tarvi
