#pragma once

#include <cstdint>
#include <optional>

#include "platform/media/PlaybackFirst.h"

namespace tarvi {

// Tells a forward run's place in the queue for the cores. The strips' stills, made for later,
// decode on the same cores: they give way (a PlaybackFirst claim) while the run's first picture is
// drawn, which a person waits for as for a still, and from the first frame the run drops, short
// of the cores, until it has kept pace for `kKeptPace` seconds of the video again or it ends (with
// this object). A run that keeps pace claims nothing after its first picture. Used by one drawing
// thread.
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
    bool first_ = true;
    std::optional<PlaybackFirst::Claim> claim_{std::in_place};
};

}  // namespace tarvi
