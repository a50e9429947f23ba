#pragma once

#include <cstdint>
#include <optional>

#include "platform/media/PlaybackFirst.h"

namespace tarvi {

// Tells a forward run's place in the queue for the cores. A run that drops frames is short of
// them, and the strips' stills, made for later, decode on the same cores: from the first frame it
// drops it holds a PlaybackFirst claim, so that they give way, until it has kept pace for
// `kKeptPace` seconds of the video again or it ends (with this object). A run that keeps pace from
// its start claims nothing. Used by one drawing thread.
class RunBehind {
public:
    // Seconds of the video a run keeps pace, after dropping frames, before the stills go on: long
    // enough that the claim does not come and go with every frame drawn a little late.
    static constexpr double kKeptPace = 1;

    // `frame`: seconds of the item per frame; `stride`: the frames from one drawn to the next
    // where the run keeps pace.
    RunBehind(double frame, std::int64_t stride);

    // The run drew frame `next` after frame `drawn`.
    void stepped(std::int64_t drawn, std::int64_t next);

private:
    std::int64_t stride_;
    // Frames the run passes while keeping pace before the claim ends.
    std::int64_t keptPaceFrames_;
    std::int64_t keptPace_ = 0;
    std::optional<PlaybackFirst::Claim> claim_;
};

}  // namespace tarvi
