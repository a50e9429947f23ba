#include "core/AI/SeededRandom.h"

#include "core/Render/SplitMix64.h"

namespace tarvi {

std::uint64_t SeededRandom::next() {
    const std::uint64_t value = SplitMix64::firstDraw(state);
    state += 0x9E3779B97F4A7C15ULL;
    return value;
}

std::size_t SeededRandom::below(std::size_t bound) {
    const std::uint64_t range = bound;
    // The largest multiple of `range` that fits: draws at or above it are uneven and redrawn.
    const std::uint64_t limit = max() - max() % range;
    std::uint64_t draw = next();
    while (draw >= limit) draw = next();
    return static_cast<std::size_t>(draw % range);
}

}  // namespace tarvi
