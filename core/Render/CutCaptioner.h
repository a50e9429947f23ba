#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/Format/Project.h"
#include "core/Render/CaptionCue.h"
#include "core/Render/CaptionOverrides.h"
#include "core/Render/LinesByStart.h"

namespace tarvi {

// Works out the caption cues of a video one cut at a time, quickly however many cuts and lines:
// each source's lines are sorted by start once, and overrides are found by line. Reads the video's
// look and the project, which must outlive it unchanged.
class CutCaptioner {
public:
    // Each source's sorted lines. A caller may keep them from one captioner to the next: a
    // captioner sorts again only the sources whose transcript the project no longer holds.
    using SortedLines = std::map<Uuid, LinesByStart>;

    CutCaptioner(const Video& video, const Project& project, SortedLines& sorted);

    // The cues of one cut of the video, by line in transcript order, then by piece, as if the cut
    // started at `at` on the video.
    std::vector<CaptionCue> cues(const Cut& cut, double at);

private:
    // What the cues of a source's cuts are read from.
    struct Source {
        const LinesByStart* lines = nullptr;
        // The transcript indexes of the lines, not gone, whose override gives them their own times.
        std::vector<std::size_t> retimed;
    };

    // The source's lines, made on first use; null when the project has no transcript of it.
    const Source* source(const Uuid& id);

    const Project& project_;
    SortedLines& sorted_;
    const CaptionOverrides overrides_;
    const std::int64_t most_;
    std::map<Uuid, Source> sources_;
};

}  // namespace tarvi
