#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Format/Captions.h"
#include "core/Format/Move.h"
#include "core/Format/Project.h"
#include "core/Format/Video.h"
#include "platform/system/Uuid.h"

namespace tarvi {

// One caption on a video's timeline, worked out from the transcripts whenever it is needed.
struct CaptionCue {
    // Seconds of video time.
    double start = 0;
    double end = 0;
    // The words shown: the line's spoken text, or one piece of it.
    std::string text;
    // The transcript line it comes from.
    Uuid line;
    // Its index among the pieces of its line; none when the line is one cue.
    std::optional<std::int64_t> piece;
    // The pieces are the hand-made pieces of the line's caption override.
    bool byHand = false;
    bool big = false;
    bool hidden = false;
    // Stressed word indexes of `text`, counted as CaptionText::words counts.
    std::vector<std::int64_t> stress;
    std::optional<Move> move;

    bool operator==(const CaptionCue&) const = default;

    // The video's cues: by cut, then by line within the cut, then by piece; nothing sorted or
    // merged. Lines are cut at the `most` of the video's caption style (24 when it sets none).
    static std::vector<CaptionCue> cues(const Video& video, const Project& project);
    // The cues a whole-line cue is shown as: the override's hand-made pieces when their texts
    // make up the line, else the line cut at about `most` characters.
    static std::vector<CaptionCue> pieces(const CaptionCue& whole, const CaptionLine* override, std::int64_t most);
    // A video time near `time` at which a caption is fully on screen; none without cues.
    static std::optional<double> shown(double time, const std::vector<CaptionCue>& cues);
};

}  // namespace tarvi
