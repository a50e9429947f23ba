#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace tarvi::picking {

// The sound of one source: loudness levels (as the loudness measure makes them) and the stretches
// in which a voice is heard.
struct Heard {
    // A stretch of source seconds, both ends included.
    struct Span {
        double lower = 0;
        double upper = 0;
        bool contains(double time) const { return lower <= time && time <= upper; }
    };

    std::vector<std::uint8_t> levels;  // level j covers j / rate up to (j + 1) / rate
    int rate = 0;                      // levels per second
    std::vector<Span> voiced;

    // The source's usual level: the median, the upper of the middle two for an even count; 0
    // without levels.
    int usual() const;
    // Whether some voiced stretch holds the time.
    bool isVoiced(double time) const;
    // Whether the level at the time is at least the usual level + 40; usual is passed in so a
    // scan computes the median once.
    bool isLoud(double time, int usual) const;

    // The same questions asked of the source seconds lower … upper only.

    // The median level inside the span; 0 when it holds none.
    int usual(const Span& span) const;
    // Stretches whose level is at least usual + 40, windows up to 0.5 s apart joined, each at
    // least 0.3 s long, in time order.
    std::vector<Span> loudStretches(const Span& span, int usual) const;
    // Every level inside the span with its time, loudest first (equal levels in time order).
    std::vector<std::pair<double, std::uint8_t>> peaks(const Span& span) const;

private:
    // The indices of the levels inside the span: [first, second).
    std::pair<std::size_t, std::size_t> inside(const Span& span) const;
};

}  // namespace tarvi::picking
