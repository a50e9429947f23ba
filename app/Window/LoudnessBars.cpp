/*
 * Samples the amplitude once per bar across the band and draws the bars in one call.
 */
#include "app/Window/LoudnessBars.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvi::LoudnessBars {

void paint(QPainter& painter, const QRectF& band, const Amplitude& amplitude) {
    // Written as negated comparisons so that a NaN size returns here too.
    if (!(band.width() > 0) || !(band.height() > 0)) return;
    std::vector<QRectF> bars;
    bars.reserve(static_cast<std::size_t>(band.width() / spacing) + 1);
    const double middle = band.center().y();
    for (double x = 0; x < band.width(); x += spacing) {
        const double level = amplitude(x, spacing);
        // In a band 40 high, a level of 0.3 gives 0.6 and a bar of 24; from 0.5 up the bar fills
        // the band, and a level that is not finite gets the minimum of 1.
        const double a = std::isfinite(level) ? std::clamp(2 * level, 0.0, 1.0) : 0.0;
        const double height = std::max(a * band.height(), 1.0);
        bars.emplace_back(band.left() + x, middle - height / 2, barWidth, height);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.drawRects(bars.data(), static_cast<int>(bars.size()));
    painter.restore();
}

}  // namespace tarvi::LoudnessBars
