#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QWidget>

#include "app/Support/WaitFor.h"

class QAbstractItemView;
class QFileDialog;

namespace tarvi::Person {

// What a person does at the window, through the toolkit's own events: the journey tests drive
// the application with these only.

// The modal dialog in front once it shows, when it is a T; null when none came in time.
template <typename T = QWidget>
T* awaitDialog() {
    T* found = nullptr;
    waitFor([&found] {
        found = qobject_cast<T*>(QApplication::activeModalWidget());
        return found && found->isVisible();
    });
    return found;
}

// The visible button titled so, anywhere inside the widget; throws when there is none.
QAbstractButton& button(QWidget& in, const QString& title);
// Whether a visible button titled so can be clicked there now.
bool offers(QWidget& in, const QString& title);
void click(QWidget& widget);
// Clicks the list's row that shows that text; throws when there is none.
void clickRow(QAbstractItemView& list, const QString& text);
// Double-clicks it.
void doubleClickRow(QAbstractItemView& list, const QString& text);
// Presses the keys on the widget's window, as the system hands them over; throws when the
// application has not given that window the keys.
void press(QWidget& window, int key, Qt::KeyboardModifiers modifiers = {});
// Types the text into the widget that has the keyboard focus in the window, then Return; throws
// when the window does not have the keys.
void typeAndReturn(QWidget& window, const QString& text);
// Puts the text into the file dialog's name field, replacing what it holds, then presses Return:
// a folder's path goes into the folder, a name or path is taken. Throws unless the dialog has
// the keys in its name field, where a person types.
void answer(QFileDialog& dialog, const QString& typed);
// Opens the widget's context menu at its point and picks the item titled so.
void chooseFromContextMenu(QWidget& widget, const QPoint& at, const QString& item);

}  // namespace tarvi::Person
