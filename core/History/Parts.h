#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/Format/Project.h"
#include "platform/system/Bytes.h"

namespace tarvi {

// Compact JSON of project parts, keyed by part name.
using PartData = std::map<std::string, Bytes>;

// The project cut into parts for the undo history. A part is stored whole, as the compact JSON
// of its value coded exactly as in "project.json":
//   "groups", "sources", "clips", "bookmarks", "videos", "styles"  the record lists
//   "captionStyle", "language", "ideas"                            null when absent
//   "counters"                                                     [lastClip, lastBookmark, lastVideo]
//   "transcript/<SOURCE-ID>"                                       one transcript, null when none
// The format number is no part. Project::apply writes part data back into a project.
//
// Lists of records with an id are coded element by element through a memo shared by the whole
// process (see ElementMemo.h), so that a step that changes one clip of thousands codes one clip.
// Its lock makes every function here safe to call from several threads at once.
namespace Parts {

inline constexpr std::string_view transcriptPrefix = "transcript/";

// The parts that differ between the two projects, with their JSON on both sides. Parts are
// compared as values first, so only a part that changed is encoded. A part whose value on either
// side cannot be encoded (a number that is not finite) is left out.
struct Changes {
    PartData before;
    PartData after;
};
Changes changed(const Project& from, const Project& to);

// Whether the two projects hold the same value in every part that the data names (only the
// names count); names of no part are passed over. With this, changes coded from one project serve
// another that is the same in the parts they change.
bool same(const Project& a, const Project& b, const PartData& parts);

// Codes every part of the project once, so that the memo holds its records before the first step
// is recorded and that step codes only what it changed. A part that cannot be coded is passed over.
void prepare(const Project& project);

// Whether every entry that names a part holds data that Project::apply can set that part from;
// entries that name no part are passed over, as apply passes them over.
bool decodes(const PartData& parts);

// Changes the transcript that the data of a transcript part holds, in place; null (no transcript)
// is changed as an empty one. False, leaving the data as it was, when it does not decode.
bool changeTranscript(Bytes& data, const std::function<void(Transcript&)>& change);

}  // namespace Parts

}  // namespace tarvi
