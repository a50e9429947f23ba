#pragma once

#include <cstdint>

namespace tarvi::graphics::PixelPairs {

// Two byte components of a pixel side by side, one in each 16-bit half of a word (red and blue
// as they lie, or alpha and green shifted down by 8), so that one multiply serves both. Kept to
// plain arithmetic, so loops over them run on vectors.
inline constexpr std::uint32_t kMask = 0x00FF00FFu;

// Each half times `factor` / 255 (factor at most 255), rounded as pixman multiplies bytes: the
// products stay below 65536, so neither half reaches the other.
inline std::uint32_t multiplied(std::uint32_t pair, std::uint32_t factor) {
    const std::uint32_t t = pair * factor + 0x00800080u;
    return ((t + ((t >> 8) & kMask)) >> 8) & kMask;
}

// Each half held to 255; the halves hold sums below 512, so the ninth bit tells which went over.
inline std::uint32_t saturated(std::uint32_t pair) {
    const std::uint32_t over = pair & 0x01000100u;
    return (pair | (over - (over >> 8))) & kMask;
}

}  // namespace tarvi::graphics::PixelPairs
