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

// Each pixel from a 32-bit multiply-xorshift hash of its column under the row's key: 32-bit
// lanes only, so AVX2 takes eight pixels a step (a 64-bit hash per pixel would not vectorise).
// The colour is premultiplied two components to a multiply, one in each 16-bit half of a lane:
// a product of bytes never reaches the other half, and ⌊t / 255⌋ is (t + 1 + ⌊t / 256⌋) / 256
// for every such product.
TARVI_VECTOR_KERNEL
void hashRow(std::uint32_t key, std::uint32_t x, std::uint32_t* out, std::size_t count) {
    constexpr std::uint32_t kGolden = 0x9E3779B1u, kHalves = 0x00FF00FFu;
    const std::uint32_t start = x * kGolden;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t h = (start + static_cast<std::uint32_t>(i) * kGolden) ^ key;
        h ^= h >> 16;
        h *= 0x7FEB352Du;
        h ^= h >> 15;
        h *= 0x846CA68Bu;
        h ^= h >> 16;
        const std::uint32_t a = h >> 24;
        const auto premultiplied = [a](std::uint32_t pair) {
            const std::uint32_t t = pair * a;
            return ((t + 0x00010001u + ((t >> 8) & kHalves)) >> 8) & kHalves;
        };
        out[i] = (a << 24) | premultiplied(h & kHalves) | (premultiplied((h >> 8) & 0xFF) << 8);
    }
}

}  // namespace

std::uint32_t coordinate(double whole) {
    if (!std::isfinite(whole)) return 0;
    // The remainder is below 2³² in size, so it fits the 64-bit integer; that to 32 bits wraps.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::fmod(whole, 4294967296.0)));
}

void fillRow(std::uint64_t seed, std::uint32_t x, std::uint32_t y, std::uint32_t* out, std::size_t count) {
    hashRow(static_cast<std::uint32_t>(splitMix(splitMix(seed) ^ y)), x, out, count);
}

}  // namespace tarvi::graphics::Noise
