/*
 * Converts a Project to and from the JSON tree of its stored fields. The two functions mirror each
 * other key by key, so a field added to one must be added to the other under the same key, or it
 * is lost on the next round trip.
 */
#include "core/Format/ProjectJson.h"

#include "core/Format/CaptionStyleJson.h"
#include "core/Format/ClipJson.h"
#include "core/Format/SourceJson.h"
#include "core/Format/RecordCoding.h"
#include "core/Format/VideoJson.h"
#include "platform/json/Json.h"

namespace tarvi {

json::Value encode(const Project& project) {
    json::Value out = json::Value::object();
    out["format"] = project.format;
    out["groups"] = encodeList(project.groups);
    out["sources"] = encodeList(project.sources);
    out["clips"] = encodeList(project.clips);
    out["bookmarks"] = encodeList(project.bookmarks);
    out["videos"] = encodeList(project.videos);
    // An absent list leaves the key out while an empty one is written as an empty list, which
    // keeps the two values apart when read back.
    json::putOptional(out, "ideas", project.ideas, encodeList<Idea>);
    // The lambda picks one overload, since the bare name encode would be ambiguous here.
    json::putOptional(out, "captionStyle", project.captionStyle, [](const CaptionStyle& style) { return encode(style); });
    out["styles"] = encodeList(project.styles);
    out["lastClip"] = project.lastClip;
    out["lastBookmark"] = project.lastBookmark;
    out["lastVideo"] = project.lastVideo;
    json::putOptional(out, "language", project.language);
    return out;
}

Project decodeProject(const json::Reader& reader) {
    // Designated initialisers must follow the declaration order of Project, and they are evaluated
    // in that order.
    return Project{
        .format = reader["format"].integer(),
        .groups = reader["groups"].list(decodeSourceGroup),
        .sources = reader["sources"].list(decodeSource),
        .clips = reader["clips"].list(decodeClip),
        .bookmarks = reader["bookmarks"].list(decodeBookmark),
        .videos = reader["videos"].list(decodeVideo),
        .ideas = reader.optional("ideas", [](const json::Reader& ideas) { return ideas.list(decodeIdea); }),
        .captionStyle = reader.optional("captionStyle", decodeCaptionStyle),
        .styles = reader["styles"].list(decodeCaptionStyle),
        .lastClip = reader["lastClip"].counter(),
        .lastBookmark = reader["lastBookmark"].counter(),
        .lastVideo = reader["lastVideo"].counter(),
        .language = reader.optionalString("language"),
    };
}

}  // namespace tarvi
