#include "app/Window/Controls/WheelPastLists.h"

#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

#include "app/Window/Controls/PassedWheel.h"

namespace tarvi {

WheelPastLists::WheelPastLists(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

WheelPastLists::~WheelPastLists() { qApp->removeEventFilter(this); }

bool WheelPastLists::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish) {
        // Qt gives the keys to a control that takes them by the wheel before any filter sees the
        // wheel; such a control (a list, a number box) takes them by a click or Tab alone.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel) return false;
    auto* list = qobject_cast<QComboBox*>(watched);
    if (!list) return false;
    // Passed on from the list's parent, as if the list were not there.
    const auto& wheel = static_cast<const QWheelEvent&>(*event);
    if (!list->isWindow())
        passWheel(list->parentWidget(), wheel, list->mapToParent(wheel.position()), wheel.pixelDelta(),
                  wheel.angleDelta());
    event->accept();
    return true;
}

}  // namespace tarvi
