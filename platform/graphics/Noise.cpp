#include "platform/graphics/Noise.h"

#include <cmath>

#include "platform/graphics/VectorKernel.h"

namespace tarvi::graphics::Noise {
namespace {

std::uint64_t splitMix(std::uint64_t state) {
    std::uint64_t z = state + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A row of premultiplied noise pixels. The column counts in 32 bits of its own, so its vector
// needs no narrowing from the 64-bit index each step.
TARVI_VECTOR_KERNEL
void hashRow(std::uint32_t key, std::uint32_t x, std::uint32_t* out, std::size_t count) {
    std::uint32_t column = x;
    for (std::size_t i = 0; i < count; ++i, ++column) {
        const std::uint32_t h = bits(key, column);
        const std::uint32_t a = h >> 24;
        out[i] = (a << 24) | premultipliedPair(h & PixelPairs::kMask, a) | (premultipliedPair((h >> 8) & 0xFFu, a) << 8);
    }
}

}  // namespace

std::uint32_t coordinate(double whole) {
    if (!std::isfinite(whole)) return 0;
    // The remainder is below 2³² in size, so it fits the 64-bit integer; that to 32 bits wraps.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::fmod(whole, 4294967296.0)));
}

std::uint32_t rowKey(std::uint64_t seed, std::uint32_t y) { return static_cast<std::uint32_t>(splitMix(splitMix(seed) ^ y)); }

void fillRow(std::uint64_t seed, std::uint32_t x, std::uint32_t y, std::uint32_t* out, std::size_t count) {
    hashRow(rowKey(seed, y), x, out, count);
}

}  // namespace tarvi::graphics::Noise
