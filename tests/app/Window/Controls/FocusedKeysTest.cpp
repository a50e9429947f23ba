/*
 * Tests the two questions asked when a key is pressed while a control has the focus.
 * FocusedKeys::uses tells whether the control keeps the key or leaves it to the editor, and
 * FocusedKeys::button gives the button that the key should press, if there is one. Both take the
 * focused widget as an argument, so the widgets here are neither shown nor given the focus. Each
 * test is a table with one row per combination of control and key.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>

#include "app/Window/Controls/FocusedKeys.h"
#include "app/Window/Controls/ThinSlider.h"

namespace tarvi {
namespace {

// A plain widget marked as walkable, so that it keeps the arrows and Return as a list does. The
// "view" rows use the same class without the mark and keep nothing, so the mark alone makes the
// difference.
std::unique_ptr<QWidget> walkablePane() {
    auto pane = std::make_unique<QWidget>();
    FocusedKeys::walkable(*pane);
    return pane;
}

TEST(FocusedKeys, EachControlKeepsTheKeysItUsesAndLeavesTheRestToTheEditor) {
    // The factories are named variables of one type because the table stores references to them;
    // they have to live as long as the loop that calls them.
    const std::function<std::unique_ptr<QWidget>()> field = [] { return std::make_unique<QLineEdit>(); };
    const std::function<std::unique_ptr<QWidget>()> textView = [] { return std::make_unique<QPlainTextEdit>(); };
    const std::function<std::unique_ptr<QWidget>()> list = [] { return std::make_unique<QListView>(); };
    const std::function<std::unique_ptr<QWidget>()> cards = walkablePane;
    const std::function<std::unique_ptr<QWidget>()> view = [] { return std::make_unique<QWidget>(); };
    const std::function<std::unique_ptr<QWidget>()> button = [] { return std::make_unique<QPushButton>(); };
    const std::function<std::unique_ptr<QWidget>()> box = [] { return std::make_unique<QCheckBox>(); };
    const std::function<std::unique_ptr<QWidget>()> tabs = [] { return std::make_unique<QTabBar>(); };
    const std::function<std::unique_ptr<QWidget>()> slider = [] { return std::make_unique<QSlider>(); };
    const std::function<std::unique_ptr<QWidget>()> choice = [] { return std::make_unique<QComboBox>(); };
    const std::function<std::unique_ptr<QWidget>()> thin = [] {
        // The slider cannot be made without a binding; this one reads a fixed 0.5 and ignores what
        // is written, as only the class of the control matters here.
        return std::make_unique<ThinSlider>(Binding<double>{[] { return 0.5; }, [](const double&) {}}, ClosedRange{0, 1});
    };
    // A row holds the name used in a failure message, the factory, the key, and whether the
    // control keeps that key. A new kind of control needs rows for both answers, since a rule that
    // keeps too much would take shortcuts away from the editor.
    const struct {
        const char* control;
        const std::function<std::unique_ptr<QWidget>()>& make;
        int key;
        bool kept;
    } cases[] = {
        // Text is typed where it is edited: letters, Space, the arrows and Tab.
        {"field", field, Qt::Key_J, true},
        {"field", field, Qt::Key_Space, true},
        {"field", field, Qt::Key_Left, true},
        {"text view", textView, Qt::Key_Down, true},
        {"text view", textView, Qt::Key_Tab, true},
        // A list is walked and opened by keys; its letters and Space stay the editor's.
        {"list", list, Qt::Key_Down, true},
        {"list", list, Qt::Key_Up, true},
        {"list", list, Qt::Key_Home, true},
        {"list", list, Qt::Key_End, true},
        {"list", list, Qt::Key_PageDown, true},
        {"list", list, Qt::Key_Return, true},
        {"list", list, Qt::Key_J, false},
        {"list", list, Qt::Key_Space, false},
        {"list", list, Qt::Key_Escape, false},
        {"cards", cards, Qt::Key_Right, true},
        {"cards", cards, Qt::Key_Enter, true},
        {"cards", cards, Qt::Key_I, false},
        // The viewers and the timeline leave every key to the editor.
        {"view", view, Qt::Key_Left, false},
        {"view", view, Qt::Key_Down, false},
        {"view", view, Qt::Key_Space, false},
        {"view", view, Qt::Key_Home, false},
        // A button or a check box leaves every key to the editor: Space plays, and Return, which
        // presses it, is pressed by the window.
        {"button", button, Qt::Key_Space, false},
        {"button", button, Qt::Key_Return, false},
        {"button", button, Qt::Key_Right, false},
        {"button", button, Qt::Key_L, false},
        {"check box", box, Qt::Key_Space, false},
        // Tab bars, sliders and closed combo boxes change by the arrows.
        {"tabs", tabs, Qt::Key_Right, true},
        {"tabs", tabs, Qt::Key_Space, false},
        {"slider", slider, Qt::Key_Up, true},
        {"slider", slider, Qt::Key_End, true},
        {"thin slider", thin, Qt::Key_Left, true},
        {"thin slider", thin, Qt::Key_Home, true},
        {"thin slider", thin, Qt::Key_Space, false},
        {"combo box", choice, Qt::Key_Down, true},
        {"combo box", choice, Qt::Key_K, false},
    };
    for (const auto& each : cases) {
        // Made afresh for each row, so nothing carries over between rows, and destroyed at the end
        // of the turn.
        const std::unique_ptr<QWidget> focused = each.make();
        // The keys in this table come without modifiers, so it says nothing about combinations
        // such as Ctrl with an arrow.
        const QKeyEvent key(QEvent::KeyPress, each.key, Qt::NoModifier);
        EXPECT_EQ(FocusedKeys::uses(focused.get(), key), each.kept)
            << each.control << " " << QKeySequence(each.key).toString().toStdString();
    }
    // Without a focused widget the answer must be no, so that the key reaches the editor.
    const QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_FALSE(FocusedKeys::uses(nullptr, down)) << "nothing focused";
}

// This is the counterpart to the rows above in which a button does not keep Return: the key is
// left alone there, and the button it should press is found here.
TEST(FocusedKeys, ReturnAndEnterPressAFocusedButtonAndNoOtherKeyOrControlDoes) {
    QPushButton button;
    QCheckBox box;
    QLineEdit field;
    // Enter on the keypad arrives with KeypadModifier, which must not count as a held modifier,
    // whereas Ctrl or Shift rules the press out. A check box counts as a button too. Space is
    // refused because it belongs to the editor even while a button is focused.
    const struct {
        const char* what;
        QWidget* focused;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool presses;
    } cases[] = {
        {"Return on a button", &button, Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter on a button", &button, Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Return on a check box", &box, Qt::Key_Return, Qt::NoModifier, true},
        {"Space on a button", &button, Qt::Key_Space, Qt::NoModifier, false},
        {"Ctrl+Return on a button", &button, Qt::Key_Return, Qt::ControlModifier, false},
        {"Shift+Return on a button", &button, Qt::Key_Return, Qt::ShiftModifier, false},
        {"Return in a field", &field, Qt::Key_Return, Qt::NoModifier, false},
        {"Return with nothing focused", nullptr, Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const auto& each : cases) {
        const QKeyEvent key(QEvent::KeyPress, each.key, each.modifiers);
        // The result is null when the key presses nothing, which is the expected answer for the
        // rows marked false.
        const QAbstractButton* pressed = FocusedKeys::button(each.focused, key);
        EXPECT_EQ(pressed != nullptr, each.presses) << each.what;
        // Beyond finding some button, it must be the focused one itself. Rows without a button
        // have nothing to compare.
        if (pressed) {
            EXPECT_EQ(pressed, each.focused) << each.what;
        }
    }
}

}  // namespace
}  // namespace tarvi
