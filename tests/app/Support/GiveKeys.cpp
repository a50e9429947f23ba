/*
 * Runs the pending events first, then sets the active window and emits the focus signal itself.
 */
#include "app/Support/GiveKeys.h"

#include <QApplication>
#include <QWindow>

namespace tarvi {

void giveKeysTo(QWidget& widget) {
    QWidget& window = *widget.window();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&window);
    emit qApp->focusWindowChanged(window.windowHandle());
}

}  // namespace tarvi
