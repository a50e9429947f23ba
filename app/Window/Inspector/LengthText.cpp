/*
 * Formats a length by one of two forms, chosen at the limit of 60 seconds.
 */
#include "app/Window/Inspector/LengthText.h"

#include <cmath>

#include "app/Editor/Timecode.h"

namespace tarvi {

QString lengthText(double seconds) {
    // Minus infinity is below 60 too, so the finite test is what sends it to the clock form.
    if (std::isfinite(seconds) && seconds < 60) return QString::number(seconds, 'f', 1) + QStringLiteral(" s");
    return QString::fromStdString(Timecode::clock(seconds));
}

}  // namespace tarvi
