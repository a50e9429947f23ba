/*
 * Draws a label's one line whole or shortened, whichever fits its width at that moment. Painting,
 * the tooltip and shownText all ask cut(), so they agree on when the text is shortened. Nothing is
 * cached, so a resize needs no extra work.
 */
#include "app/Window/Inspector/FormValue.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace tarvi {

FormValue::FormValue(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // File names and notes are shown as typed, never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// A text exactly as wide as the room counts as whole.
bool FormValue::cut() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

QString FormValue::shownText() const {
    return cut() ? fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()) : text();
}

QSize FormValue::minimumSizeHint() const {
    const QSize whole = QLabel::minimumSizeHint();
    // Room for three ellipses is the least a long text asks for; a text narrower than that keeps
    // its own smaller hint.
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3;
    return {std::min(whole.width(), least), whole.height()};
}

void FormValue::paintEvent(QPaintEvent* event) {
    // Whole, the label draws itself, and a selection with it.
    if (!cut()) return QLabel::paintEvent(event);
    QPainter painter(this);
    // The pen takes the label's own palette colour, so a cut text looks the same as a whole one.
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), shownText());
}

bool FormValue::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && cut()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

}  // namespace tarvi
