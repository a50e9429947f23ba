#pragma once

#include <cstdint>

namespace tarvi::graphics::BilinearRows {

// The row kernels of bilinear sampling (see AffineSampler): pixel positions are 16.16 fixed
// point, each weighed by the 7-bit fraction of its position, with pixman's sums and truncation.
// Where the processor has AVX2 they take eight pixels a step, to the same results.

// The 7-bit fraction of a 16.16 position that weighs its two reads.
inline std::uint32_t fraction(std::int64_t position) { return static_cast<std::uint32_t>(position >> 9) & 127; }

// One pixel from its four reads, weighted by the fractions of the first read's position.
std::uint32_t interpolate(std::uint32_t topLeft, std::uint32_t topRight, std::uint32_t bottomLeft, std::uint32_t bottomRight,
                          std::uint32_t fx, std::uint32_t fy);

// Samples `count` pixels whose four reads all lie inside the source, the first reading from
// (x, y) and each next one (dx, dy) further; positions are non-negative and every offset into
// the source fits 32 bits.
void sampleInside(const std::uint32_t* source, std::int32_t stride, std::int32_t x, std::int32_t y, std::int32_t dx,
                  std::int32_t dy, std::uint32_t* out, int count);

// The columns at which a map without a turn reads every source row: each pixel's first read,
// its two weights as eight 16-bit words (the left read's four times, then the right's), and its
// right weight alone four times. `grows` says the map does not shrink (neighbouring pixels read
// neighbouring or equal columns, rightwards).
struct Columns {
    const std::int32_t* first = nullptr;
    const std::uint16_t* weights = nullptr;
    const std::uint16_t* rightWeights = nullptr;
    int count = 0;
    bool grows = false;
};

// One source row of `width` pixels mixed across at the columns: four 16-bit channels per pixel
// in the pixel's byte order, each sum (at most 255 · 128) kept to 9 bits, rounded, so that mixing
// two rows down by 7-bit weights stays within 16 bits and runs on 16-bit vector lanes.
void mixAcross(const std::uint32_t* row, int width, const Columns& columns, std::uint16_t* lanes);

// Two rows mixed across, mixed down by the vertical fraction into `count` pixels.
void mixDown(const std::uint16_t* top, const std::uint16_t* bottom, std::uint32_t fy, int count, std::uint32_t* out);

// Stores the samples faded by `alpha` (0…255) onto a clear target.
void fadeRow(std::uint32_t* target, const std::uint32_t* samples, int count, std::uint32_t alpha);

// Lays the samples faded by `alpha` over the target (source over, bytes saturated as pixman does).
void overRow(std::uint32_t* target, const std::uint32_t* samples, int count, std::uint32_t alpha);

// Asks the processor to bring `count` pixels into its cache ahead of their use. A frame's rows
// are far apart and each starts new pages, where the processor's own read-ahead waits for a miss;
// a row asked for while the one before is worked on is there when it is needed.
void askAhead(const std::uint32_t* first, std::int64_t count);

}  // namespace tarvi::graphics::BilinearRows
