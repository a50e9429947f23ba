/*
 * Works out where a moving item sits at a given progress, easing each component separately between
 * its two ends.
 */
#include "core/Format/Move.h"

#include <algorithm>
#include <cmath>

#include "core/Format/Ease.h"

namespace tarvi {

namespace {

std::optional<double> component(const std::optional<double>& from, const std::optional<double>& to, double neutral,
                                double eased) {
    // From 0.2 to 0.8 at eased 0.5 gives 0.5. Without a target the difference is 0, so the value
    // holds.
    if (from) return *from + eased * (to.value_or(*from) - *from);
    if (to) return neutral + (*to - neutral) * eased;
    return std::nullopt;
}

}  // namespace

Placement Move::placement(double progress) const {
    if (!to) return from.value_or(Placement{});
    // NaN is caught first because std::clamp would pass it through.
    const double t = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    const double p = Ease::named(ease, t);
    const Placement start = from.value_or(Placement{});
    return Placement{
        .x = component(start.x, to->x, 0.5, p),
        .y = component(start.y, to->y, 0.5, p),
        .scale = component(start.scale, to->scale, 1.0, p),
        .rotation = component(start.rotation, to->rotation, 0.0, p),
    };
}

}  // namespace tarvi
