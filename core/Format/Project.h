#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/Editing/Mutes.h"
#include "core/Format/Bookmark.h"
#include "core/Format/CaptionStyle.h"
#include "core/Format/Clip.h"
#include "core/Format/CopyOnWrite.h"
#include "core/Format/Idea.h"
#include "core/Format/Source.h"
#include "core/Format/TimeRange.h"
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

    // Caption style resolution: stored styles are partial and name the preset they are laid over.
    // Every lookup that finds nothing falls back to the built-in "pop".

    // The presets offered: the five built-ins in their order, each replaced by the first saved style
    // with its id, then every other saved style in order.
    std::vector<CaptionStyle> captionPresets() const;
    // The preset with the id ("pop" when absent) laid over its chain of bases down to the built-in
    // pop. A chain is followed for at most eight bases, so loops end too.
    CaptionStyle preset(const std::optional<std::string>& id, int depth = 0) const;
    // The complete caption style of a video: its own style over the preset it names, or over the
    // project's style; the project's style when the video has none.
    CaptionStyle captionStyleFor(const Video& video) const;

    // Editing rules (core/Editing/ProjectEditing.cpp).

    // Appends a video with the next number, no part, no cuts and no look, and gives it.
    Video newVideo(std::string title, Video::Aspect aspect);
    // The stretches of the range (source time) of at least `least` seconds where no line of the
    // source's transcript is spoken; lines marked gone count as quiet.
    std::vector<TimeRange> quiet(const Uuid& source, TimeRange range, double least) const;
    // Puts a copy of the video right after it, with the first free part letter of its number, the
    // title followed by " copy" and fresh ids for it and its cuts. Nothing when there is no such
    // video, or when all 26 letters are taken (another copy would repeat a tag).
    std::optional<Video> duplicate(Uuid video);
    // A snapshot of every video's lanes muted for good.
    Mutes mutes() const;
    // Puts the snapshot's lane mutes back on the videos it saw.
    void keep(const Mutes& mutes);

    bool operator==(const Project&) const = default;

private:
    // Every field but `transcripts`, in declaration order; a new field belongs here too.
    auto storedFields() const {
        return std::tie(format, groups, sources, clips, bookmarks, videos, ideas, captionStyle, styles, lastClip,
                        lastBookmark, lastVideo, language);
    }
};

}  // namespace tarvi
