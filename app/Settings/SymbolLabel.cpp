/*
 * Pairs a wrapping label with a symbol painted by hand in a strip that the layout leaves free on
 * the left. The constructor and paintEvent each work out the strip's width from the font's height,
 * so both must measure the same font.
 */
#include "app/Settings/SymbolLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/Window/Controls/SymbolIcons.h"

namespace tarvi {

namespace {

constexpr int gap = 5;

}  // namespace

SymbolLabel::SymbolLabel(QString symbol, const QString& text, const QColor& colour, const QFont& font, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), colour_(colour), text_(new QLabel(text)) {
    // paintEvent measures the widget's own font, so it is set here as well as on the label.
    setFont(font);
    text_->setFont(font);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, colour);
    text_->setPalette(palette);
    auto* line = new QHBoxLayout(this);
    const int side = QFontMetrics(font).height();
    // With a font 16 pixels high the text starts at 16 + 5 = 21, and its wrapped lines start there
    // too.
    line->setContentsMargins(side + gap, 0, 0, 0);
    line->addWidget(text_);
}

QString SymbolLabel::text() const { return text_->text(); }

void SymbolLabel::setText(const QString& text) { text_->setText(text); }

void SymbolLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = fontMetrics().height();
    // The symbol sits beside the first line of the text.
    const QRectF box(0, text_->y(), side, side);
    SymbolIcons::paint(painter, box, side * 0.85, symbol_, colour_);
}

}  // namespace tarvi
