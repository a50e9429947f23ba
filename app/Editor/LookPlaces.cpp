/*
 * Converts video time, which runs across the cuts, into source time, which items store, and bounds
 * the lengths and zoom that go with them. Non-finite numbers are turned away or replaced before
 * any arithmetic uses them.
 */
#include "app/Editor/LookPlaces.h"

#include <algorithm>
#include <cmath>

#include "core/Render/PlacedShot.h"
#include "core/Render/VideoTime.h"

namespace tarvi::LookPlaces {

std::optional<SourcePlace> place(double t, const std::vector<Cut>& cuts) {
    if (!std::isfinite(t)) return std::nullopt;
    const auto located = VideoTime::locate(std::max(t, 0.0), cuts);
    if (!located) return std::nullopt;
    return SourcePlace{cuts[located->cut].source, located->at};
}

bool sameMoment(const Shot& shot, const SourcePlace& place) {
    return shot.source == place.source && std::abs(shot.at - place.at) < sameMomentReach;
}

std::optional<Shot> shotInForce(const std::vector<Shot>& shots, const std::vector<Cut>& cuts, double t) {
    std::optional<Shot> found;
    for (const auto& placed : PlacedShot::place(shots, cuts)) {
        // Stopping here relies on ascending starts. At t = 1.9998 a shot placed at 2.0 already
        // counts.
        if (placed.start > t + 0.0005) break;
        found = placed.shot;
    }
    return found;
}

double overlayLength(std::optional<double> own, double videoLength, double time) {
    const double wanted = own && std::isfinite(*own) ? *own : 3.0;
    // A 5 s overlay added at 8 s of a 10 s video gets 2 s; added at 9.95 s it gets 0.2 s and runs
    // past the end.
    return std::min(std::max(wanted, shortestItem), std::max(videoLength - time, shortestItem));
}

std::optional<ItemDrag> ItemDrag::make(const std::vector<Cut>& cuts, std::optional<double> start,
                                       std::optional<double> length) {
    // Both numbers are checked first, so one bad number drops the whole drag instead of applying
    // half of it.
    if ((start && !std::isfinite(*start)) || (length && !std::isfinite(*length))) return std::nullopt;
    ItemDrag drag;
    if (start) drag.place = LookPlaces::place(*start, cuts);
    if (length) drag.length = std::max(*length, shortestItem);
    return drag;
}

double punchZoom(double stored) { return std::isfinite(stored) && stored > 1.0 ? stored : 1.3; }

}  // namespace tarvi::LookPlaces
