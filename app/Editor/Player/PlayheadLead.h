#pragma once

#include <algorithm>
#include <cmath>

namespace tarvi::PlayheadLead {

// Where the clock paces the pictures (backward play) and they fall behind it, the furthest the
// playhead runs ahead of the run's picture showing, in seconds of the item; at fast rates, where
// the pictures shown lie further apart, as far as `kMostWatched` of a second of watching covers.
// The player holds the playhead there, and backward play's planner reckons with that wait.
inline constexpr double kMost = 0.25;
inline constexpr double kMostWatched = 0.125;

// The lead at `speed` times the video's pace, either way.
inline double most(double speed) {
    const double watched = kMostWatched * std::abs(speed);
    return std::isfinite(watched) ? std::max(kMost, watched) : kMost;
}

}  // namespace tarvi::PlayheadLead
