#include "app/Window/Controls/MenuKey.h"

#include <optional>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace tarvi::MenuKey {

namespace {

// Where in the control its current item lies, in the control's coordinates.
std::optional<QPoint> placeOf(QWidget& focused) {
    if (auto* list = qobject_cast<QAbstractItemView*>(&focused)) {
        const QModelIndex current = list->currentIndex();
        if (!current.isValid()) return std::nullopt;
        list->scrollTo(current);
        return list->viewport()->mapTo(&focused, list->visualRect(current).center());
    }
    const QRect cursor = focused.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!cursor.isValid()) return std::nullopt;
    return cursor.center();
}

}  // namespace

bool asks(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void open(QWidget& focused) {
    const std::optional<QPoint> place = placeOf(focused);
    if (!place) return;
    // The part under the place takes it, as it takes a right click: a list's rows are its viewport's.
    QWidget* under = focused.childAt(*place);
    QWidget* target = under ? under : &focused;
    const QPoint at = target->mapFrom(&focused, *place);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &menu);
}

}  // namespace tarvi::MenuKey
