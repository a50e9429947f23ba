#pragma once

#include <cstdint>
#include <optional>

#include "platform/graphics/Affine.h"
#include "platform/graphics/PixelView.h"

namespace tarvi::graphics {

// Paints premultiplied ARGB32 pixels through an affine map with bilinear filtering, the way
// Cairo's BILINEAR filter does (pixman's 16.16 positions and 7-bit weights, so results agree
// within two levels), but several times faster: a turned or scaled video frame is the bulk of some
// overlays' drawing. Each target pixel reads the four source pixels around the point its centre
// maps to. Pixels whose four reads all fall inside the source take a loop without bounds
// checks; only the rim pays for them. Maps without a turn (scales, flips, moves) mix each
// source row across once for all the target rows that read it.
//
// Immutable once made; one sampler may paint into different targets from several threads.
class AffineSampler {
public:
    // What lies beyond the source's edges: transparency (edges come out antialiased), or the
    // edge pixels repeated.
    enum class Edges { transparent, repeated };

    // `targetToSource` maps a point of the target grid (x right, y down, pixel centres at
    // half-integers) to the same kind of point of the source. The source must outlive the
    // sampler; `opaque` promises every alpha in it is 255. Nothing when the map is not finite
    // or collapses, or when the numbers outgrow the fixed-point range (sizes or strides above
    // 32767 pixels, map factors above 16384, moves above 2^30 pixels): the caller then paints
    // another way.
    static std::optional<AffineSampler> make(const SourceRows& source, bool opaque, const Affine& targetToSource,
                                             Edges edges);

    // Paints the box (clipped to the target) over what the target holds, faded by `opacity`
    // (held within 0…1, NaN as 0). `targetClear` promises the box is transparent before, so
    // results are stored without reading it. False, painting nothing, for a target wider or
    // taller than 32767 pixels.
    bool paint(const TargetRows& target, const PixelBox& box, double opacity, bool targetClear) const;

    // True when painting at full opacity leaves every pixel of the box opaque, whatever it held
    // before: the source is opaque and every read for the box lands inside it (or edges repeat).
    bool coversOpaquely(const PixelBox& box) const;

private:
    // A 16.16 fixed-point position in the source of the top-left one of a pixel's four reads.
    struct Position {
        std::int64_t x = 0;
        std::int64_t y = 0;
    };

    struct Scratch;

    AffineSampler() = default;
    Position firstReadOf(int column, int row) const;
    bool readsInside(const Position& p) const;
    void paintRow(std::uint32_t* row, int left, int count, int y, std::uint32_t alpha, bool targetClear,
                  Scratch& scratch) const;
    // The source row mixed across at the columns every row reads, made in a slot not holding `keep`.
    const std::uint16_t* mixedAcross(Scratch& scratch, int sourceRow, int keep) const;
    void sampleRim(std::uint32_t* out, Position p, int count) const;

    SourceRows source_;
    bool opaque_ = false;
    Edges edges_ = Edges::transparent;
    // The map in 16.16 fixed point; a and b are also the step from one pixel to the next.
    std::int64_t a_ = 0, b_ = 0, c_ = 0, d_ = 0, tx_ = 0, ty_ = 0;
};

}  // namespace tarvi::graphics
