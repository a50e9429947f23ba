#pragma once

#include <QString>

class QColor;
class QFont;
class QFormLayout;
class QLabel;
class QWidget;

namespace tarvi {

// The inspectors' form: two columns of label and value in the theme's font, laid on `owner`.
QFormLayout* inspectorForm(QWidget& owner);
// A value text for a form row (a FormValue: one line, cut at its end only where the pane is too
// narrow), in the theme's text colour, selectable by mouse.
QLabel* formValue(const QString& text);
// A text that wraps, in the given colour and font.
QLabel* themedText(const QString& text, const QColor& colour, const QFont& font);
// The theme's font at semibold weight, for the names that head a row or card.
const QFont& semiboldFont();
// A text in the theme's secondary colour.
QLabel* secondaryText(const QString& text);

}  // namespace tarvi
