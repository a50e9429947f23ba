#include "core/Picking/Heard.h"

#include <algorithm>
#include <cmath>

namespace tarvi::picking {

int Heard::usual() const {
    if (levels.empty()) return 0;
    std::vector<std::uint8_t> sorted = levels;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

bool Heard::isVoiced(double time) const {
    return std::ranges::any_of(voiced, [&](const Span& span) { return span.contains(time); });
}

bool Heard::isLoud(double time, int usual) const {
    const double index = std::trunc(time * rate);
    if (!(index >= 0) || index >= static_cast<double>(levels.size())) return false;
    return levels[static_cast<std::size_t>(index)] >= usual + 40;
}

}  // namespace tarvi::picking
