/*
 * Turns x positions on the timeline into times in the cut's source, so that LoudnessBars can ask
 * for the amplitude of each bar it draws.
 */
#include "app/Window/Timeline/Waveform.h"

#include "app/Window/Controls/ColourMix.h"
#include "app/Window/Stills/LoudnessBars.h"
#include "app/Window/Theme.h"

namespace tarvi {

namespace {

constexpr double inset = 2;

}  // namespace

QColor Waveform::colour() {
    static const QColor made = ColourMix::mixed(Theme::cut(), Qt::white, 0.55);
    return made;
}

void Waveform::paint(QPainter& painter, const QRectF& band, const Loudness* loudness, const Cut& cut, double scale,
                     double from, double to) {
    if (!loudness || loudness->levels.empty()) return;
    const QRectF area = band.adjusted(0, inset, 0, -inset);
    LoudnessBars::paint(painter, area, from - band.left(), to - band.left(), colour(), [&](double x0, double x1) {
        // The callback's x counts from the band's left edge: at a scale of 50, x 100 is 2 past
        // cut.start.
        return loudness->amplitude(cut.start + x0 / scale, cut.start + x1 / scale);
    });
}

}  // namespace tarvi
