#include "app/Window/Inspector/ScriptField.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextBlock>

#include <cmath>

#include "app/Window/Theme.h"

namespace tarvi {

ScriptField::ScriptField(QWidget* parent) : QPlainTextEdit(parent) {
    setPlaceholderText(QStringLiteral("Words"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Theme::raised());
    setPalette(colours);
}

int ScriptField::textHeight() const {
    // Laid-out lines are fractions of a point high: rounding each would cut the last one short.
    double height = 2 * document()->documentMargin();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        height += document()->documentLayout()->blockBoundingRect(block).height();
    const QMargins margins = contentsMargins();
    // The plain text field scrolls unless its viewport is a point taller than its lines.
    constexpr int kBeyondLines = 1;
    return static_cast<int>(std::ceil(height)) + kBeyondLines + margins.top() + margins.bottom();
}

void ScriptField::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    emit resized();
}

void ScriptField::keyPressEvent(QKeyEvent* event) {
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!isReturn) {
        QPlainTextEdit::keyPressEvent(event);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        // A new paragraph, not the line separator Shift+Return would otherwise insert.
        insertPlainText(QStringLiteral("\n"));
    } else {
        emit submitted();
    }
}

}  // namespace tarvi
