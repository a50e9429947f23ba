#include "core/Render/VideoTime.h"

#include <algorithm>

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
    for (; index + 1 < cuts.size() && t >= start + cuts[index].length(); ++index) start += cuts[index].length();
    const Cut& cut = cuts[index];
    return Location{.cut = index, .at = std::min(cut.start + std::max(t - start, 0.0), cut.end)};
}

bool plays(const Cut& cut, const Uuid& source, double t) {
    // The times first: they rule out most cuts for less than comparing ids.
    return cut.start - edgeTolerance <= t && t < cut.end - edgeTolerance && cut.source == source;
}

std::optional<double> onVideo(const Uuid& source, double t, const std::vector<Cut>& cuts) {
    double start = 0;
    for (const auto& cut : cuts) {
        if (plays(cut, source, t)) return start + std::max(t - cut.start, 0.0);
        start += cut.length();
    }
    return std::nullopt;
}

}  // namespace tarvi::VideoTime
