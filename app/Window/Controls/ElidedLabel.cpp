/*
 * Keeps the full text beside the part of it that is laid out, and the two must change together.
 * Size hints measure that part at its natural width, while painting and the tooltip check cut it
 * anew to the present width through shownText(), so a resize leaves no stale result behind.
 */
#include "app/Window/Controls/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "app/Window/Controls/ShapedText.h"

namespace tarvi {

ElidedLabel::ElidedLabel(QString text, const QFont& font, QColor colour, Qt::TextElideMode elide, QWidget* parent)
    : QWidget(parent),
      text_(std::move(text)),
      shaped_(ShapedText::prefix(text_)),
      colour_(std::move(colour)),
      elide_(elide) {
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(QString text) {
    if (text == text_) return;
    text_ = std::move(text);
    shaped_ = ShapedText::prefix(text_);
    // The new text changes sizeHint(), so the layout has to ask again; a new colour needs only the
    // repaint.
    updateGeometry();
    update();
}

void ElidedLabel::setColour(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

QString ElidedLabel::shownText() const { return fontMetrics().elidedText(shaped_, elide_, width()); }

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(shaped_) + 1, metrics.height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // A short text asks for no more than its own width: with an ellipsis 10 wide the floor is 30,
    // but a text 20 wide asks for 21.
    return {std::min(sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("…")) * 3), metrics.height()};
}

bool ElidedLabel::event(QEvent* event) {
    // Compared with the full text, so one of which only the start is laid out counts as shortened
    // at any width.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != text_) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shaped_, this);
        return true;
    }
    return QWidget::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(colour_);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

}  // namespace tarvi
