#pragma once

#include <QLabel>

namespace tarvi {

// A plain-text label of the pages in a theme font and colour, wrapping onto as many lines as it
// needs when asked.
QLabel* pageLabel(const QString& text, const QFont& font, const QColor& colour, bool wrap = false);

// The font at semibold weight.
QFont semibold(QFont font);

}  // namespace tarvi
