/*
 * Turns an unmodified Return or Enter into a click and leaves other keys to the base class.
 */
#include "app/Window/Controls/ReturnButton.h"

#include <QKeyEvent>

namespace tarvi {

void ReturnButton::keyPressEvent(QKeyEvent* event) {
    const bool activating = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, which must not count as a modifier.
    if (!activating || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    // Held down, the key presses once.
    if (!event->isAutoRepeat()) click();
}

}  // namespace tarvi
