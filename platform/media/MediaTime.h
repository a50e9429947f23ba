#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tarvi {

// Times on compositions: whole ticks of 1/600 s, which hold every common frame rate's frame
// boundaries (24, 25, 30, 50, 60) exactly.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 600;

// Seconds to the nearest tick, halves away from zero; NaN gives 0 and values beyond the range of
// ticks are held to it.
inline Ticks ticksOf(double seconds) {
    if (std::isnan(seconds)) return 0;
    const double ticks = std::round(seconds * kTicksPerSecond);
    constexpr double limit = 9.0e18;
    if (ticks >= limit) return static_cast<Ticks>(limit);
    if (ticks <= -limit) return static_cast<Ticks>(-limit);
    return static_cast<Ticks>(ticks);
}

// Whether ticksOf() gives the time itself, not the limit it holds times to: a finite time within
// the range of ticks.
inline bool holdsTicks(double seconds) { return std::isfinite(seconds) && std::abs(seconds * kTicksPerSecond) < 9.0e18; }

inline double secondsOf(Ticks ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

// A stretch of composition time: start included, end excluded.
struct TickRange {
    Ticks start = 0;
    Ticks duration = 0;

    Ticks end() const { return start + duration; }
    bool contains(Ticks t) const { return start <= t && t < end(); }
    bool operator==(const TickRange&) const = default;
};

}  // namespace tarvi
