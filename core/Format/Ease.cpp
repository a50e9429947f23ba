/*
 * Bends a linear progress by a named curve; each curve keeps 0 at 0 and 1 at 1.
 */
#include "core/Format/Ease.h"

namespace tarvi::Ease {

double named(const std::optional<std::string>& name, double t) {
    if (name && *name == "linear") return t;
    if (name && *name == "snap") {
        const double rest = 1 - t;
        return 1 - rest * rest * rest;
    }
    return t * t * (3 - 2 * t);
}

}  // namespace tarvi::Ease
