/*
 * Checks that Tab is typed into the edit as text while Ctrl+Tab and Ctrl+Shift+Tab move the focus
 * on and back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "app/Support/GiveKeys.h"
#include "app/Window/Controls/TabKeepingEdit.h"

namespace tarvi {
namespace {

TEST(TabKeepingEdit, TabTypesATabAndCtrlTabMovesOnEitherWay) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit;
    auto* edit = new TabKeepingEdit;
    auto* after = new QLineEdit;
    column->addWidget(before);
    column->addWidget(edit);
    column->addWidget(after);
    window.show();
    // The focus checks need the window to have the keyboard, as Qt reports a focus widget just for
    // the active window.
    giveKeysTo(window);

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->toPlainText(), "\t");
    EXPECT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), after);
    edit->setFocus();
    // With Shift held, Qt delivers Tab as the Backtab key.
    QTest::keyClick(edit, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
    // Still the one tab typed at first: neither move left a character behind.
    EXPECT_EQ(edit->toPlainText(), "\t");
}

}  // namespace
}  // namespace tarvi
