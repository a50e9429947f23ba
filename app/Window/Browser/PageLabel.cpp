/*
 * Builds the labels the pages share, colouring the text through the palette role that QLabel draws
 * with.
 */
#include "app/Window/Browser/PageLabel.h"

namespace tarvi {

QLabel* pageLabel(const QString& text, const QFont& font, const QColor& colour, bool wrap) {
    auto* label = new QLabel(text);
    // Keeps markup characters in names from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(wrap);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

QFont semibold(QFont font) {
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace tarvi
