/*
 * Fits a text field's height to its wrapped text, within two line bounds. Text changes and resizes
 * both lead to fit(), which sets the scroll bar policy, takes the height from sizeHint() and fixes
 * it. Fixing the height can bring another resize event and so another fit(), which stops once the
 * height has settled.
 */
#include "app/Window/Controls/GrowingField.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tarvi {

// Out-of-range bounds are raised, not rejected: 3 and 2 become 3 and 3. mostLines_ reads
// leastLines_, so leastLines_ must stay declared first.
GrowingField::GrowingField(const QString& placeholder, int leastLines, int mostLines, bool returnSubmits,
                           QWidget* parent)
    : QPlainTextEdit(parent),
      leastLines_(std::max(1, leastLines)),
      mostLines_(std::max(leastLines_, mostLines)),
      returnSubmits_(returnSubmits) {
    setPlaceholderText(placeholder);
    setTabChangesFocus(true);
    // A word longer than the field's width breaks anywhere rather than scrolling sideways.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingField::fit);
    fit();
}

void GrowingField::setText(const QString& text) {
    // setPlainText would reset the undo history and the cursor even for equal text.
    if (toPlainText() == text) return;
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

int GrowingField::heightFor(int lines) const {
    const QMargins margins = contentsMargins();
    const double documentMargin = document()->documentMargin();
    const int textHeight = lines * fontMetrics().lineSpacing();
    // The plain text field scrolls unless its viewport is a point taller than its lines.
    constexpr int kBeyondLines = 1;
    return textHeight + static_cast<int>(std::ceil(2 * documentMargin)) + 2 * frameWidth() + margins.top() +
           margins.bottom() + kBeyondLines;
}

int GrowingField::laidLines() const {
    // A block not laid out yet counts as one line, as does an empty document's single block.
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    return lines;
}

QSize GrowingField::sizeHint() const {
    return {QPlainTextEdit::sizeHint().width(), heightFor(std::clamp(laidLines(), leastLines_, mostLines_))};
}

QSize GrowingField::minimumSizeHint() const { return {0, heightFor(leastLines_)}; }

void GrowingField::fit() {
    // Lines as laid out at the present width, wrapped ones counted.
    setVerticalScrollBarPolicy(laidLines() > mostLines_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int height = sizeHint().height();
    // The minimum is compared too: a height that matches by chance is not fixed yet, and a layout
    // could still change it.
    if (height == this->height() && height == minimumHeight()) return;
    setFixedHeight(height);
    updateGeometry();
    emit heightChanged();
}

void GrowingField::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    fit();
}

void GrowingField::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && returnSubmits_ && !(event->modifiers() & Qt::ShiftModifier)) {
        emit submitted();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit escaped();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace tarvi
