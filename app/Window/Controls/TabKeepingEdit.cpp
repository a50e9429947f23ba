#include "app/Window/Controls/TabKeepingEdit.h"

#include <QKeyEvent>

namespace tarvi {

void TabKeepingEdit::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && modifiers & Qt::ControlModifier && !(modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
        const bool back = event->key() == Qt::Key_Backtab || modifiers & Qt::ShiftModifier;
        // The text editor's own answer refuses to leave while Tab types; the scroll area's moves on.
        QAbstractScrollArea::focusNextPrevChild(!back);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace tarvi
