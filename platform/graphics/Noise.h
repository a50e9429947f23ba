#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvi::graphics::Noise {

// A whole-pixel coordinate as the noise sees it: the noise repeats every 2³² pixels both ways,
// so any finite coordinate has one (others count as 0).
std::uint32_t coordinate(double whole);

// The noise pixels of row `y` (y-up, as in picture space) from column `x` rightwards, `count` of
// them: four independent random bytes per pixel, the colour premultiplied by the alpha, the same
// for the same seed and pixel. Pixels are hashed side by side, so a row takes vector steps.
void fillRow(std::uint64_t seed, std::uint32_t x, std::uint32_t y, std::uint32_t* out, std::size_t count);

}  // namespace tarvi::graphics::Noise
