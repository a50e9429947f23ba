/*
 * Takes both colours out of sRGB's gamma encoding into linear light, on into Oklab, interpolates
 * the three coordinates there and comes back the same way. toLab and fromLab undo each other, as
 * linear and encoded do, so a constant changed in one needs its counterpart changed too. No state
 * is kept between calls.
 */
#include "app/Window/Controls/ColourMix.h"

#include <algorithm>
#include <cmath>

namespace tarvi::ColourMix {
namespace {

struct Lab {
    double l = 0;
    double a = 0;
    double b = 0;
};

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The cut-off matches the one in linear(): 0.0031308 × 12.92 is about 0.04045. The channel is held
// to 0…1 first because a point between two colours in Oklab can fall outside what sRGB can show.
double encoded(double channel) {
    const double held = std::clamp(channel, 0.0, 1.0);
    return held <= 0.0031308 ? held * 12.92 : 1.055 * std::pow(held, 1 / 2.4) - 0.055;
}

// Each row of the first matrix sums to 1, so white gives l = m = s = 1 and comes out as lightness
// 1 with a and b about 0. Alpha is left to mixed().
Lab toLab(const QColor& colour) {
    const double r = linear(colour.redF());
    const double g = linear(colour.greenF());
    const double b = linear(colour.blueF());
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

QColor fromLab(const Lab& lab, double alpha) {
    const double l = std::pow(lab.l + 0.3963377774 * lab.a + 0.2158037573 * lab.b, 3);
    const double m = std::pow(lab.l - 0.1055613458 * lab.a - 0.0638541728 * lab.b, 3);
    const double s = std::pow(lab.l - 0.0894841775 * lab.a - 1.2914855480 * lab.b, 3);
    QColor colour;
    colour.setRgbF(static_cast<float>(encoded(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s)),
                   static_cast<float>(encoded(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s)),
                   static_cast<float>(encoded(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)),
                   static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

}  // namespace

QColor mixed(const QColor& from, const QColor& to, double fraction) {
    // Clamping alone would let a NaN through; any fraction that is not finite, infinity included,
    // counts as 0 and gives `from`, while 1.5 is held to 1.
    const double t = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const Lab a = toLab(from);
    const Lab b = toLab(to);
    const Lab mix{a.l + (b.l - a.l) * t, a.a + (b.a - a.a) * t, a.b + (b.b - a.b) * t};
    return fromLab(mix, from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

}  // namespace tarvi::ColourMix
