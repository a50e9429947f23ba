/*
 * Timers sit in a map keyed by due time and then by a rising sequence number, so advancing takes
 * them from the front and sets the time to each one's due moment before running it.
 */
#include "app/Support/FakeClock.h"

#include <cmath>

namespace tarvi {

double FakeClock::now() const {
    if (otherThreadsReading_ && std::this_thread::get_id() != owner_) otherThreadsReading_();
    return now_;
}

void FakeClock::advance(double seconds) {
    const double target = now_ + seconds;
    while (!timers_.empty() && timers_.begin()->first.first <= target) {
        auto first = timers_.begin();
        now_ = std::max(now_.load(), first->first.first);
        auto fire = std::move(first->second);
        // Taken out before it runs, since the action may schedule further timers into this same
        // map.
        timers_.erase(first);
        fire();
    }
    now_ = std::max(now_.load(), target);
}

void FakeClock::advance(double seconds, int steps) {
    for (int i = 0; i < steps; ++i) advance(seconds / steps);
}

void FakeClock::schedule(double seconds, std::function<void()> fire) {
    const double wait = std::isnan(seconds) ? 0.0 : std::max(seconds, 0.0);
    timers_.emplace(std::make_pair(now_ + wait, sequence_++), std::move(fire));
}

}  // namespace tarvi
