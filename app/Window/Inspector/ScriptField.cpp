#include "app/Window/Inspector/ScriptField.h"

#include <QKeyEvent>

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
