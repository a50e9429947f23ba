#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/Format/Bookmark.h"
#include "core/Format/CaptionStyle.h"
#include "core/Format/Clip.h"
#include "core/Format/CopyOnWrite.h"
#include "core/Format/Idea.h"
#include "core/Format/Source.h"
#include "core/Format/Transcript.h"
#include "core/Format/Video.h"

namespace tarvi {

// One transcript per source, keyed by the source's id. Each transcript sits behind its own
// copy-on-write holder: copying a project copies no transcript, and comparing two copies compares
// pointers for every transcript they share.
using Transcripts = std::map<Uuid, CopyOnWrite<Transcript>>;

// The root value of one project. An edit copies it, changes the copy and compares the result with
// the value it started from.
struct Project {
    // The package format this system writes and the highest it reads.
    static constexpr std::int64_t currentFormat = 1;

    // The format the project was read with; written back unchanged.
    std::int64_t format = currentFormat;
    std::vector<SourceGroup> groups;
    std::vector<Source> sources;
    std::vector<Clip> clips;
    std::vector<Bookmark> bookmarks;
    std::vector<Video> videos;
    // Absent and empty are two different values.
    std::optional<std::vector<Idea>> ideas;
    std::optional<CaptionStyle> captionStyle;
    std::vector<CaptionStyle> styles;
    // The numbers handed to the most recent new clip, bookmark and video.
    std::int64_t lastClip = 0;
    std::int64_t lastBookmark = 0;
    std::int64_t lastVideo = 0;
    // The language spoken in the footage; absent: the application's default.
    std::optional<std::string> language;
    // Stored beside "project.json", one file per source, never inside it.
    Transcripts transcripts;

    // The first source with the id, or null. The pointer is valid while `sources` is not changed.
    const Source* source(const Uuid& id) const;

    // Whether every field but the transcripts is equal: whether "project.json" would change.
    bool sameButTranscripts(const Project& other) const;

    // The tags of the lines and notes of the source's transcript that some clip of the source
    // covers, keyed by line or note id: C14.03 for the third line of clip C14, C14.n1 for its first
    // note. Empty when the source has no transcript. Computed afresh on every call.
    std::map<Uuid, std::string> tags(const Uuid& source) const;

    // Sets each project part named in the map from its compact JSON, as the undo history stores
    // it (part names and coding in core/History/Parts.h). Never fails: a key that names no part is
    // skipped, and a part whose data does not decode keeps its current value.
    void apply(const std::map<std::string, Bytes>& parts);

    bool operator==(const Project&) const = default;

private:
    // Every field but `transcripts`, in declaration order; a new field belongs here too.
    auto storedFields() const {
        return std::tie(format, groups, sources, clips, bookmarks, videos, ideas, captionStyle, styles, lastClip,
                        lastBookmark, lastVideo, language);
    }
};

}  // namespace tarvi
