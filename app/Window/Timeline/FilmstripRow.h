#pragma once

#include <cstdint>

#include <QRectF>

#include "core/Format/Cut.h"

class QPainter;

namespace tarvi {

class StillLoader;

// The band of stills in a cut on the timeline's picture row: one still every power-of-two number
// of seconds of the source (1, 2, 4, …, the fewest that keep 16:9 cells from overlapping), so that
// zooming asks for no new seconds until it crosses a power of two. Positions are in the cut's own
// coordinates: x = 0 is its start, and second t lies at (t − start) × scale.
struct FilmstripRow {
    // Seconds of the source, `count` of them from `first`, `step` apart.
    struct Seconds {
        std::int64_t first = 0;
        std::int64_t step = 1;
        std::int64_t count = 0;

        std::int64_t at(std::int64_t index) const { return first + index * step; }
        bool operator==(const Seconds&) const = default;
    };

    // Every second the row lists for a band of that height: from the cut's start rounded down to
    // a whole second and then to a multiple of the step, to its end rounded up. None for a cut
    // whose times are not finite or lie beyond whole seconds.
    static Seconds seconds(const Cut& cut, double scale, double height);
    // Those of them whose cells meet the cut's part from x = from to x = to, left to right: only
    // these are drawn and asked for.
    static Seconds visible(const Cut& cut, double scale, double height, double from, double to);

    // Draws the band (its left edge at the cut's start) where it meets the track's x range from
    // `from` to `to`: a raised fill, then each still loaded so far in its cell.
    static void paint(QPainter& painter, const QRectF& band, const Cut& cut, double scale, double from, double to,
                      const StillLoader& stills);
};

}  // namespace tarvi
