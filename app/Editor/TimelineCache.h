#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "core/Format/Project.h"
#include "core/Render/CaptionCue.h"
#include "core/Render/CutCaptioner.h"

namespace tarvi {

// What the timeline's snapping and box selection work out from the open video: its caption cues
// and its snap targets, each target with its place in the list so that of equally near targets
// the earliest-listed still wins. Kept while the video and the project parts they are read from
// stay as they were; any change of them starts afresh, except that the cues of each cut are kept
// while the cut and the captions' sources stay the same (a trim changes one cut, and laying out
// the captions of thousands of cuts takes far longer than a drag can wait). Main thread only.
class TimelineCache {
public:
    // Where a caption cue lies on the video and what it shows, without its text and styling.
    struct Cue {
        double start = 0;
        double end = 0;
        Uuid line;
        std::optional<std::int64_t> piece;
        bool byHand = false;
    };

    // The video's caption cues, in CaptionCue::cues order.
    const std::vector<Cue>& cues(const Video& video, const Project& project);

    // The target nearest to `time` within `reach` (the earliest-listed of equally near ones),
    // else `time`. Targets in listing order: the video's (leaving out the item `except`), the
    // starts and ends of the caption cues (leaving out those of the line `caption`), then `last`.
    double nearest(double time, double reach, const Video& video, const Project& project,
                   const std::optional<Uuid>& except, const std::optional<Uuid>& caption, double last);

private:
    struct Target {
        double time = 0;
        std::size_t order = 0;
        // The transcript line of a caption edge.
        std::optional<Uuid> line;
    };
    // Sorted by time.
    using Targets = std::vector<Target>;
    // What the captions of a cut are made from, besides the cut.
    struct CaptionSources {
        std::optional<Captions> captions;
        Transcripts transcripts;
        std::optional<CaptionStyle> captionStyle;
        std::vector<CaptionStyle> styles;

        bool operator==(const CaptionSources&) const = default;
    };
    // A cut and its cues, timed from the cut's start on the video.
    struct CutCues {
        Cut cut;
        std::vector<Cue> cues;
    };
    // The parts of the project the cues and targets are read from.
    struct Seen {
        Video video;
        std::vector<Bookmark> bookmarks;
        Transcripts transcripts;
        std::optional<CaptionStyle> captionStyle;
        std::vector<CaptionStyle> styles;

        bool operator==(const Seen&) const = default;
    };

    // Forgets everything worked out when the video or those parts changed.
    void keep(const Video& video, const Project& project);
    const Targets& videoTargets(const Video& video, const Project& project, const std::optional<Uuid>& except);
    const Targets& captionTargets(const Video& video, const Project& project);
    // The cues of the cut, from the kept ones when the cut and its sources are unchanged.
    const std::vector<Cue>& cutCues(const Cut& cut, CutCaptioner& captioner);

    std::optional<Seen> seen_;
    std::optional<std::vector<Cue>> cues_;
    std::optional<CaptionSources> captionSources_;
    std::map<Uuid, CutCues> cutCues_;
    // Each source's lines sorted by start, kept while its transcript stays the same.
    CutCaptioner::SortedLines sortedLines_;
    std::optional<Targets> captionTargets_;
    // By the item left out; a drag asks with the same one throughout.
    std::map<std::optional<Uuid>, Targets> videoTargets_;
};

}  // namespace tarvi
