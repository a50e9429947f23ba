#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/PixelPairs.h"

namespace tarvi::graphics::Noise {

// A whole-pixel coordinate as the noise sees it: the noise repeats every 2³² pixels both ways,
// so any finite coordinate has one (others count as 0).
std::uint32_t coordinate(double whole);

// What the seed and a row (y-up, as in picture space) give every pixel of the row.
std::uint32_t rowKey(std::uint64_t seed, std::uint32_t y);

// The four random bytes of the pixel in column `x` of the row, alpha in the top byte and the
// colour not yet premultiplied: a 32-bit multiply-xorshift hash (one made for counters, so
// neighbours share nothing), plain arithmetic on 32-bit lanes, so that loops over a row of them
// run on vectors.
inline std::uint32_t bits(std::uint32_t key, std::uint32_t x) {
    std::uint32_t h = x ^ key;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Two colour bytes, one in each 16-bit half, premultiplied by the alpha, so one multiply serves
// both: v · (alpha + 1) / 256 rounded down never reaches the other half, never exceeds the
// alpha, and keeps v whole at alpha 255.
inline std::uint32_t premultipliedPair(std::uint32_t pair, std::uint32_t alpha) {
    return ((pair * (alpha + 1)) >> 8) & PixelPairs::kMask;
}

// The noise pixels of the row from column `x` rightwards, `count` of them, premultiplied: four
// independent random bytes per pixel, the same for the same seed and pixel.
void fillRow(std::uint64_t seed, std::uint32_t x, std::uint32_t y, std::uint32_t* out, std::size_t count);

}  // namespace tarvi::graphics::Noise
