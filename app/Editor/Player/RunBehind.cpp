#include "app/Editor/Player/RunBehind.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvi {

namespace {

std::int64_t framesIn(double seconds, double frame) {
    // A hair of slack keeps a whole number of frames from rounding up to one more.
    const double frames = std::isfinite(frame) && frame > 0 ? std::ceil(seconds / frame - 1e-6) : 1;
    return static_cast<std::int64_t>(std::clamp(frames, 1.0, 1.0e6));
}

}  // namespace

RunBehind::RunBehind(double frame, std::int64_t stride)
    : stride_(std::max<std::int64_t>(1, stride)), keptPaceFrames_(framesIn(kKeptPace, frame)) {}

void RunBehind::stepped(std::int64_t drawn, std::int64_t next) {
    const bool first = std::exchange(first_, false);
    if (next - drawn > stride_) {
        keptPace_ = 0;
        if (!claim_) claim_.emplace();
        return;
    }
    if (first) claim_.reset();
    if (!claim_) return;
    keptPace_ += std::max<std::int64_t>(0, next - drawn);
    if (keptPace_ >= keptPaceFrames_) claim_.reset();
}

}  // namespace tarvi
