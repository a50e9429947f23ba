/*
 * Answers questions about loudness and voice for one source from its list of levels. A time is
 * turned into a level index by truncating time * rate. The median from usual is the baseline that
 * isLoud and loudStretches take as an argument. The span versions of usual and peaks get their
 * index range from inside, while loudStretches steps through time and asks isLoud at each step.
 */
#include "core/Picking/Heard.h"

#include <algorithm>
#include <cmath>

namespace tarvi::picking {

int Heard::usual() const {
    if (levels.empty()) return 0;
    // Sorted on a copy, since nth_element reorders what it is given and the place of a level is
    // its time.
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
    // The negated test also turns away NaN, which fails every comparison.
    if (!(index >= 0) || index >= static_cast<double>(levels.size())) return false;
    // The sum is an int, so it can pass 255; with a usual level above 215 nothing counts as loud.
    return levels[static_cast<std::size_t>(index)] >= usual + 40;
}

std::pair<std::size_t, std::size_t> Heard::inside(const Span& span) const {
    // Source times are finite lengths; clamping first keeps the conversion defined for any input.
    const auto index = [this](double time) {
        const double scaled = std::trunc(time * rate);
        if (!(scaled > 0)) return std::size_t{0};
        return scaled >= static_cast<double>(levels.size()) ? levels.size() : static_cast<std::size_t>(scaled);
    };
    const std::size_t first = index(span.lower);
    // The level holding span.upper is left out: at rate 10, 0.25 to 0.58 gives [2, 5).
    const std::size_t end = index(span.upper);
    return first < end ? std::pair{first, end} : std::pair{first, first};
}

int Heard::usual(const Span& span) const {
    const auto [first, end] = inside(span);
    if (first == end) return 0;
    std::vector<std::uint8_t> sorted(levels.begin() + static_cast<std::ptrdiff_t>(first),
                                     levels.begin() + static_cast<std::ptrdiff_t>(end));
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

std::vector<Heard::Span> Heard::loudStretches(const Span& span, int usual) const {
    std::vector<Span> stretches;
    if (!(span.lower < span.upper) || rate <= 0) return stretches;
    const double step = 1.0 / rate;
    for (double t = span.lower; t < span.upper; t += step) {
        if (!isLoud(t, usual)) continue;
        const Span window{t, std::min(t + step, span.upper)};
        if (!stretches.empty() && t - stretches.back().upper <= 0.5)
            stretches.back().upper = window.upper;
        else
            stretches.push_back(window);
    }
    // Dropped only after joining, so short bursts can add up: at rate 10, loud windows at 0 and
    // 0.3 form one stretch of 0.4 s and stay.
    std::erase_if(stretches, [](const Span& stretch) { return stretch.upper - stretch.lower < 0.3; });
    return stretches;
}

std::vector<std::pair<double, std::uint8_t>> Heard::peaks(const Span& span) const {
    const auto [first, end] = inside(span);
    std::vector<std::pair<double, std::uint8_t>> out;
    out.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) out.emplace_back(static_cast<double>(i) / rate, levels[i]);
    std::ranges::stable_sort(out, [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

}  // namespace tarvi::picking
