#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "core/Format/Project.h"
#include "core/Render/CaptionCue.h"
#include "core/Render/CutCaptioner.h"

namespace tarvi {

// The caption cues of a video, worked out cut by cut and kept by cut, so that an edit that changes
// one cut (a trim, a move) or the caption override of one line works out again only the cuts that
// it touches, however many cuts the video has. Each cut's cues are kept in the cut's own time and
// moved to where the cut starts on the video. Gives what CaptionCue::cues gives. Main thread only.
class CaptionCueCache {
public:
    std::vector<CaptionCue> cues(const Video& video, const Project& project);

private:
    // A cut by what its cues are made of: its source and span.
    using CutKey = std::tuple<Uuid, double, double>;

    // Drops what the change from the last reads to these leaves out of date.
    void forgetChanged(const Video& video, const Project& project, const std::optional<std::int64_t>& most);
    // The sources whose lines the overrides that differ belong to.
    std::set<Uuid> sourcesOfChangedLines(const Captions& captions, const Project& project) const;

    std::map<CutKey, std::vector<CaptionCue>> kept_;
    // Each source's lines sorted by start, kept while its transcript stays the same.
    CutCaptioner::SortedLines sorted_;
    // What the kept cues were read from.
    Transcripts transcripts_;
    std::optional<Captions> captions_;
    std::optional<std::int64_t> most_;
};

}  // namespace tarvi
