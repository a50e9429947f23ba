#pragma once

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QRectF>

// Loudness bars, as the timeline's waveforms and the viewers' strips draw a sound: a bar 1.3
// points wide every 2 points, min(2 × amplitude, 1) of the band high and at least 1 point,
// centred on the band's middle.
namespace tarvi::LoudnessBars {

inline constexpr double spacing = 2;
inline constexpr double barWidth = 1.3;

// The height of a bar of the amplitude (0…1) in a band of that height; a silent bar (or an
// amplitude that is not a number) is 1 point high.
inline double height(double amplitude, double band) {
    const double share = std::isfinite(amplitude) ? std::clamp(2 * amplitude, 0.0, 1.0) : 0.0;
    return std::max(band * share, 1.0);
}

// Fills with `colour` the bars of a band whose first bar stands at
// the band's left edge, those that meet the band's part from x = `from` to x = `to` (band
// coordinates from its left edge; bars stop at the band's width). `amplitude(x0, x1)` gives the
// amplitude over the 2 points from x0 to x1 of the band. Allocates nothing.
template <class Amplitude>
void paint(QPainter& painter, const QRectF& band, double from, double to, const QColor& colour, Amplitude&& amplitude) {
    const double width = band.width();
    const double right = std::min(to, width);
    if (!(band.height() > 0) || !(right > 0) || !std::isfinite(from) || !std::isfinite(right)) return;
    const double middle = band.center().y();
    // The first bar whose 1.3 points reach into the part shown.
    double x = std::max(0.0, std::floor((from - barWidth) / spacing + 1) * spacing);
    for (; x < right; x += spacing) {
        const double tall = height(amplitude(x, x + spacing), band.height());
        painter.fillRect(QRectF(band.left() + x, middle - tall / 2, barWidth, tall), colour);
    }
}

}  // namespace tarvi::LoudnessBars
