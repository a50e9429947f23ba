/*
 * Computes where an entering caption stands from its progress p. enter clamps p, eases it and
 * picks a curve by name; "drop" takes its fall from bounce.
 */
#include "core/Render/Motion.h"

#include <algorithm>
#include <cmath>

namespace tarvi {

Motion Motion::enter(std::string_view name, double p, double width, double height) {
    p = std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
    // Fast at first, then slowing: p = 0.5 already gives 0.875.
    const double c = 1 - std::pow(1 - p, 3);
    if (name == "fade") return {.opacity = c};
    if (name == "pop") {
        const double back = p - 1;
        // The scale overshoots to about 1.12 near p = 0.56 before settling at 1. The floor keeps
        // it above zero at p = 0, where the curve itself gives 0.
        return {.scale = std::max(1 + 2.9 * back * back * back + 1.9 * back * back, 0.001), .opacity = std::min(4 * p, 1.0)};
    }
    if (name == "zoom") return {.scale = 1.6 - 0.6 * c, .opacity = c};
    // The name tells the side the caption comes from: it starts one frame width to the left.
    if (name == "slide-left") return {.x = -width * (1 - c)};
    if (name == "slide-right") return {.x = width * (1 - c)};
    if (name == "slide-up") return {.y = 0.6 * height * (1 - c)};
    if (name == "slide-down") return {.y = -0.6 * height * (1 - c)};
    if (name == "drop") return {.y = -0.5 * height * (1 - bounce(p))};
    if (name == "spin") return {.scale = 0.3 + 0.7 * c, .rotation = -180 * (1 - c), .opacity = c};
    if (name == "stamp") return {.scale = 1 + 1.4 * (1 - p) * (1 - p), .opacity = std::min(3 * p, 1.0)};
    return {};
}

double Motion::bounce(double p) {
    // k is d squared, so the first arc reaches exactly 1 at p = 1 / d and the later arcs join
    // there without a jump.
    constexpr double k = 7.5625, d = 2.75;
    if (p < 1 / d) return k * p * p;
    if (p < 2 / d) return k * (p - 1.5 / d) * (p - 1.5 / d) + 0.75;
    if (p < 2.5 / d) return k * (p - 2.25 / d) * (p - 2.25 / d) + 0.9375;
    return k * (p - 2.625 / d) * (p - 2.625 / d) + 0.984375;
}

}  // namespace tarvi
