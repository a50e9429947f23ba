/*
 * Packs spans into as few rows as their overlaps allow by remembering where each row's last span
 * ends. Spans 0–2, 1–3 and 2–4 get rows 0, 1 and 0: the third starts just as row 0 becomes free.
 */
#include "core/Editing/Lanes.h"

#include <algorithm>
#include <numeric>

namespace tarvi::Lanes {

namespace {
// Overlaps up to this are rounding, not a clash.
constexpr double overlapTolerance = 0.0005;
}  // namespace

std::vector<std::size_t> assign(const std::vector<TimeRange>& spans) {
    std::vector<std::size_t> order(spans.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t left, std::size_t right) { return spans[left].lower < spans[right].lower; });

    std::vector<double> laneEnds;
    std::vector<std::size_t> lanes(spans.size());
    for (const std::size_t index : order) {
        const TimeRange& span = spans[index];
        const auto free = std::find_if(laneEnds.begin(), laneEnds.end(),
                                       [&](double end) { return end <= span.lower + overlapTolerance; });
        // Taken before `push_back`, which may invalidate `free`; with no free row it equals the
        // index of the row about to be added.
        const auto lane = static_cast<std::size_t>(free - laneEnds.begin());
        if (free == laneEnds.end()) laneEnds.push_back(span.upper);
        else *free = span.upper;
        lanes[index] = lane;
    }
    return lanes;
}

}  // namespace tarvi::Lanes
