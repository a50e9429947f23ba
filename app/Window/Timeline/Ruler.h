#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include <QStaticText>

class QPainter;

namespace tarvi {

// The strip of times along the top of the track: clock labels up to the video's end over major
// ticks at least 60 points apart, each step split into fifths by minor ticks that run on to the
// content's right edge. A press or drag on it seeks the video player. Positions are in track
// coordinates. Main thread only.
class Ruler {
public:
    static constexpr double height = 18;
    // Major ticks are at least this far apart.
    static constexpr double tickSpacing = 60;

    // The tick step in seconds: the first of 1, 2, 5, 10, 15, 30, 60, 120, 300 and 600 that is at
    // least 60 points wide, else 600.
    static double step(double scale);

    // Calls `tick(time, x, labelled)` for each major tick of a ruler `width` wide whose x lies
    // from `from` to `to` (a label's width before `from` included), left to right; labels stop at
    // the video's end (0.01 s of tolerance). No ticks at a scale that is not usable, nor when
    // minor ticks would stand less than a point apart.
    template <class Tick>
    static void ticks(double length, double scale, double width, double from, double to, Tick&& tick);

    // The time a press or drag at x seeks to: x / scale held to 0 … length; nothing at a scale
    // that turns no position into a time.
    static std::optional<double> seekTime(double x, double scale, double length);

    // Draws the ruler of a content `width` wide where it meets the x range from `from` to `to`.
    void paint(QPainter& painter, double length, double scale, double width, double from, double to) const;

private:
    // The label of a whole second, laid out once.
    const QStaticText& label(double time) const;

    mutable std::map<std::int64_t, QStaticText> labels_;
};

template <class Tick>
void Ruler::ticks(double length, double scale, double width, double from, double to, Tick&& tick) {
    const double stride = step(scale);
    const double spacing = stride * scale;
    if (!std::isfinite(spacing) || !(spacing / 5 >= 1)) return;
    // Labels are a few dozen points wide: a tick just before the range may still show its label.
    constexpr double labelReach = 80;
    const double right = std::min(to, width);
    double k = std::max(0.0, std::floor((from - labelReach) / spacing));
    for (double x = k * spacing; x < right; x = (++k) * spacing) {
        const double time = k * stride;
        tick(time, x, time <= length + 0.01);
    }
}

}  // namespace tarvi
