#pragma once

#include <QColor>

namespace tarvi::ColourMix {

// `from` taken `fraction` (0…1, held there) of the way toward `to`, mixed in the Oklab space so
// that a mix looks halfway to the eye rather than by the numbers; alpha is mixed linearly.
QColor mixed(const QColor& from, const QColor& to, double fraction);

}  // namespace tarvi::ColourMix
