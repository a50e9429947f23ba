#include "app/Editor/Player/SoundClock.h"

#include <algorithm>
#include <cmath>

namespace tarvi {

SoundClock::SoundClock(double handedOn) : handedOn_(handedOn), lastAsked_(handedOn) {}

void SoundClock::counted(double played, double at) {
    if (!std::isfinite(played) || !std::isfinite(at)) return;
    if (played <= 0 || (count_ && played == *count_)) return;
    count_ = played;
    countAt_ = at;
}

double SoundClock::heard(double now) {
    if (!std::isfinite(now)) return heard_;
    const double elapsed = std::max(0.0, now - lastAsked_);
    lastAsked_ = std::max(lastAsked_, now);
    if (count_) {
        // The count carried on at the wall clock's pace since it last moved, as a device plays.
        const double device = *count_ + std::max(0.0, now - countAt_);
        const double delay = (now - handedOn_) - device;
        const double most = kEasing * elapsed;
        delay_ += std::clamp(delay - delay_, -most, most);
    }
    heard_ = std::max(heard_, now - handedOn_ - delay_);
    return heard_;
}

}  // namespace tarvi
