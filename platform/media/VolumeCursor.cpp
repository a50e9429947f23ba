/*
 * Computes a track's gain from a sorted copy of its ramps and an index kept between calls.
 */
#include "platform/media/VolumeCursor.h"

#include <algorithm>

namespace tarvi {

VolumeCursor::VolumeCursor(const AudioMixInputParameters* parameters) {
    if (parameters == nullptr) return;
    ramps_ = parameters->ramps;
    std::stable_sort(ramps_.begin(), ramps_.end(),
                     [](const VolumeRamp& a, const VolumeRamp& b) { return a.range.start < b.range.start; });
}

double VolumeCursor::at(double seconds) {
    if (seconds < last_) next_ = 0;
    last_ = seconds;
    while (next_ < ramps_.size() && secondsOf(ramps_[next_].range.start) <= seconds) ++next_;
    if (next_ == 0) return 1;
    // Where ramps overlap, the one that started last rules.
    const VolumeRamp& ramp = ramps_[next_ - 1];
    const double start = secondsOf(ramp.range.start);
    const double end = secondsOf(ramp.range.end());
    if (seconds >= end || end <= start) return ramp.endVolume;
    // From 0.2 to 1.0 over 2 s to 4 s, 2.5 s gives 0.2 + 0.8 × 0.25 = 0.4.
    return ramp.startVolume + (ramp.endVolume - ramp.startVolume) * ((seconds - start) / (end - start));
}

}  // namespace tarvi
