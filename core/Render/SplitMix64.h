#pragma once

#include <cmath>
#include <cstdint>

// The first draw of the published SplitMix64 generator from a given state: the state is advanced by
// the generator's increment and mixed. Used for jitter that must be the same every time the same
// moment is drawn.
namespace tarvi::SplitMix64 {

constexpr std::uint64_t firstDraw(std::uint64_t state) {
    std::uint64_t z = state + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A draw as a number in [0, 1), from its top 53 bits.
constexpr double unit(std::uint64_t draw) { return static_cast<double>(draw >> 11) * 0x1.0p-53; }

// The whole part of x toward zero, held within the 64-bit range (0 for a value that is not a number).
inline std::int64_t truncatedStep(double x) {
    if (std::isnan(x)) return 0;
    constexpr double limit = 0x1.0p63;
    if (x >= limit) return INT64_MAX;
    if (x < -limit) return INT64_MIN;
    return static_cast<std::int64_t>(x);
}

// The jitter of the moment `steps` steps into a motion, in [0, 1): the unit of the first draw from
// the state (whole steps) × 104729 + seed, wrapping. Each kind of jitter has a seed of its own.
inline double jitter(double steps, std::uint64_t seed) {
    constexpr std::uint64_t stride = 104729;
    return unit(firstDraw(static_cast<std::uint64_t>(truncatedStep(steps)) * stride + seed));
}

}  // namespace tarvi::SplitMix64
