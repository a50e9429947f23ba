#pragma once

class QKeyEvent;
class QWidget;

// The right-click menu by keys: Shift+F10 or the Menu key opens the menu of what holds the keys,
// at its place, as a right click there would. Main thread only.
namespace tarvi::MenuKey {

// Whether the key asks for the right-click menu.
bool asks(const QKeyEvent& key);

// Opens the menu of the focused control's current item: the current row of a list, else the
// item the control names as its input cursor (Qt::ImCursorRectangle, in its own coordinates; a
// control of painted items answers with the one that holds the keys). The control, or the part
// of it under that place, gets the context menu event a right click there would give it, marked
// as coming from the keyboard. A list without a current row, or a control that names no item,
// opens nothing.
void open(QWidget& focused);

}  // namespace tarvi::MenuKey
