/*
 * Converts between the running clock of cuts played end to end and the times inside their source
 * files. The locate functions go from a video time to a cut and a source time, and onVideo goes
 * the other way, using plays() to test each cut. Both directions rest on the running sum of cut
 * lengths, which starts() writes out for callers that search one list often.
 */
#include "core/Render/VideoTime.h"

#include <algorithm>
#include <cmath>

namespace tarvi::VideoTime {

namespace {
constexpr double edgeTolerance = 0.001;
}

std::vector<double> starts(const std::vector<Cut>& cuts) {
    std::vector<double> result;
    result.reserve(cuts.size());
    double start = 0;
    for (const auto& cut : cuts) {
        result.push_back(start);
        start += cut.length();
    }
    return result;
}

std::optional<Location> locate(double t, const std::vector<Cut>& cuts) {
    if (cuts.empty()) return std::nullopt;
    double start = 0;
    std::size_t index = 0;
    // The last cut is never passed, so a time beyond the end stays on it. With cuts of 2 s and 3
    // s, t = 2 moves on to index 1 with start 2; t = 9 stops there too, and min below brings it
    // back to that cut's end.
    for (; index + 1 < cuts.size() && t >= start + cuts[index].length(); ++index) start += cuts[index].length();
    const Cut& cut = cuts[index];
    return Location{.cut = index, .at = std::min(cut.start + std::max(t - start, 0.0), cut.end)};
}

std::optional<Location> locate(double t, const std::vector<Cut>& cuts, const std::vector<double>& starts) {
    if (cuts.empty() || starts.size() != cuts.size()) return locate(t, cuts);
    // A cut is passed once t reaches the next one's start, the test the running sum makes.
    const auto next = std::isnan(t) ? starts.begin() + 1 : std::upper_bound(starts.begin() + 1, starts.end(), t);
    // The search skips the first start, so a t below 0 still gives index 0. With starts 0, 2, 5
    // and t = 2 it stops at the 5, position 2, and the cut is index 1.
    const auto index = static_cast<std::size_t>(next - starts.begin() - 1);
    const Cut& cut = cuts[index];
    return Location{.cut = index, .at = std::min(cut.start + std::max(t - starts[index], 0.0), cut.end)};
}

bool plays(const Cut& cut, const Uuid& source, double t) {
    // The times first: they rule out most cuts for less than comparing ids.
    return cut.start - edgeTolerance <= t && t < cut.end - edgeTolerance && cut.source == source;
}

std::optional<double> onVideo(const Uuid& source, double t, const std::vector<Cut>& cuts) {
    double start = 0;
    for (const auto& cut : cuts) {
        // Within the millisecond before the cut's start the offset is negative; max turns it into
        // the cut's first moment.
        if (plays(cut, source, t)) return start + std::max(t - cut.start, 0.0);
        start += cut.length();
    }
    return std::nullopt;
}

}  // namespace tarvi::VideoTime
