#include "app/Editor/Player/RunPacer.h"

#include <algorithm>
#include <cmath>

namespace tarvi {

namespace {

// The weight of the newest measure: a few frames are enough to follow a change of load.
constexpr double kSmoothing = 0.25;
// Leads beyond this are outliers (a long stall), not the pace of drawing: a frame chosen that far
// ahead would stand waiting.
constexpr double kLongestLead = 0.25;

}  // namespace

RunPacer::RunPacer(double frame, std::int64_t stride)
    : frame_(frame > 0 ? frame : 1), stride_(std::max<std::int64_t>(1, stride)) {}

std::int64_t RunPacer::next(std::int64_t drawn, double playhead) const {
    const std::int64_t following = drawn + stride_;
    if (!std::isfinite(playhead)) return following;
    // A hair of slack keeps a time that lands on a frame's start in that frame.
    const double due = std::floor((playhead + lead_) / frame_ + 1e-6);
    if (!(due > static_cast<double>(following))) return following;
    return due < 9.0e18 ? static_cast<std::int64_t>(due) : following;
}

void RunPacer::drew(double moved) {
    if (!measuring_) {
        measuring_ = true;
        return;
    }
    if (!std::isfinite(moved)) return;
    lead_ += kSmoothing * (std::clamp(moved, 0.0, kLongestLead) - lead_);
}

}  // namespace tarvi
