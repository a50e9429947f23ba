#pragma once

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

}  // namespace tarvi::SplitMix64
