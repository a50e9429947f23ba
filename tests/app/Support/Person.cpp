#include "app/Support/Person.h"

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace tarvi::Person {

QAbstractButton& button(QWidget& in, const QString& title) {
    for (QAbstractButton* each : in.findChildren<QAbstractButton*>())
        if (each->isVisible() && each->text().remove(u'&') == title) return *each;
    throw std::runtime_error("no button titled " + title.toStdString());
}

bool offers(QWidget& in, const QString& title) {
    const auto buttons = in.findChildren<QAbstractButton*>();
    return std::ranges::any_of(buttons, [&title](const QAbstractButton* each) {
        return each->isVisible() && each->isEnabled() && each->text().remove(u'&') == title;
    });
}

void click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center()); }

namespace {

// The list's row that shows the text, among those under the list's root; throws when none does
// in time (a folder's rows come in as it is read).
QRect rowShowing(QAbstractItemView& list, const QString& text) {
    QModelIndex found;
    waitFor([&] {
        const QAbstractItemModel& rows = *list.model();
        for (int row = 0; row < rows.rowCount(list.rootIndex()); ++row)
            if (const QModelIndex index = rows.index(row, 0, list.rootIndex()); index.data().toString() == text) {
                found = index;
                return true;
            }
        return false;
    });
    if (!found.isValid()) throw std::runtime_error("no row shows " + text.toStdString());
    list.scrollTo(found);
    return list.visualRect(found);
}

}  // namespace

void clickRow(QAbstractItemView& list, const QString& text) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rowShowing(list, text).center());
}

void doubleClickRow(QAbstractItemView& list, const QString& text) {
    const QPoint at = rowShowing(list, text).center();
    // The first click of the two picks the row, as a person's does.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

namespace {

// Which window has the keys, for a failure's message.
std::string keysHolder() {
    const QWidget* active = QApplication::activeWindow();
    if (!active) return "no window";
    return std::string(active->metaObject()->className()) + " \"" + active->windowTitle().toStdString() + "\"";
}

// The window the person looks at, once it has the keys: the application gives them, the person
// never does. Throws when it does not have them in time.
QWidget& withTheKeys(QWidget& widget) {
    QWidget& window = *widget.window();
    if (!waitFor([&window] { return QApplication::activeWindow() == &window; }))
        throw std::runtime_error("the keys are not with the window \"" + window.windowTitle().toStdString() +
                                 "\" but with " + keysHolder());
    return window;
}

}  // namespace

void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(withTheKeys(widget).windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

void typeAndReturn(QWidget& window, const QString& text) {
    QWidget* focused = withTheKeys(window).focusWidget();
    if (!focused) throw std::runtime_error("nothing has the keyboard focus");
    if (auto* field = qobject_cast<QLineEdit*>(focused)) field->selectAll();
    QTest::keyClicks(focused, text);
    QTest::keyClick(focused, Qt::Key_Return);
}

void answer(QFileDialog& dialog, const QString& typed) {
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!field) throw std::runtime_error("the file dialog has no name field");
    if (withTheKeys(dialog).focusWidget() != field) throw std::runtime_error("the name field does not have the keys");
    // Put in whole, as pasted: typed key by key, the name completer's suggestions come and go
    // as the folder is read and may take the Return.
    field->selectAll();
    field->insert(typed);
    QTest::keyClick(field, Qt::Key_Return);
}

void chooseFromContextMenu(QWidget& widget, const QPoint& at, const QString& item) {
    // The menu runs a loop of its own: the pick is made from inside it, a turn of that loop after
    // the menu shows, as a person picks from a menu already in front of them. Picked in the turn
    // it shows, the platform's word that the menu has the keys may come in after it has closed
    // and leave no window with them.
    QTimer picker;
    QPointer<QMenu> shown;
    QObject::connect(&picker, &QTimer::timeout, [&picker, &shown, item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        if (shown != menu) {
            shown = menu;
            return;
        }
        picker.stop();
        for (QAction* action : menu->actions())
            if (action->text() == item) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        ADD_FAILURE() << "the menu has no item " << item.toStdString();
        menu->close();
    });
    picker.start(10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &event);
}

}  // namespace tarvi::Person
