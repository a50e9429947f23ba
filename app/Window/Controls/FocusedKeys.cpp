/*
 * Sorts the focused widget into one of a few kinds, by its class or by a mark set on it as a
 * dynamic property, and answers from the keys that kind uses. The marks let a custom widget behave
 * as a list or slider without deriving from one. They stay on the widget itself, so no registry
 * has to be kept.
 */
#include "app/Window/Controls/FocusedKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QKeyEvent>
#include <QTabBar>

#include "app/Window/Controls/TextInput.h"

namespace tarvi::FocusedKeys {

namespace {

// A widget that was never marked has no such property, which reads as false.
constexpr const char* walkableProperty = "tarviWalkable";
constexpr const char* slidesProperty = "tarviSlides";
constexpr const char* leftByEscapeProperty = "tarviLeftByEscape";

bool arrowOrEnd(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

bool walksAList(int key) {
    return arrowOrEnd(key) || key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Return ||
           key == Qt::Key_Enter;
}

}  // namespace

// The order decides: text input is asked first, so a combo box that takes text keeps every key and
// does not fall to the arrows-only case below. A widget marked both walkable and sliding is
// treated as walkable.
bool uses(const QWidget* focused, const QKeyEvent& key) {
    if (!focused) return false;
    if (TextInput::takesText(focused)) return true;
    const int pressed = key.key();
    if (qobject_cast<const QAbstractItemView*>(focused) || focused->property(walkableProperty).toBool())
        return walksAList(pressed) || (pressed == Qt::Key_Escape && focused->property(leftByEscapeProperty).toBool());
    if (qobject_cast<const QTabBar*>(focused) || qobject_cast<const QAbstractSlider*>(focused) ||
        qobject_cast<const QComboBox*>(focused) || focused->property(slidesProperty).toBool())
        return arrowOrEnd(pressed);
    return false;
}

QAbstractButton* button(QWidget* focused, const QKeyEvent& key) {
    const bool presses = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is masked out; Shift+Return still
    // gives no button.
    if (!presses || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return nullptr;
    return qobject_cast<QAbstractButton*>(focused);
}

void walkable(QWidget& pane) { pane.setProperty(walkableProperty, true); }

// Has an effect only on an item view or a pane also marked walkable().
void leftByEscape(QWidget& pane) { pane.setProperty(leftByEscapeProperty, true); }

void slides(QWidget& control) { control.setProperty(slidesProperty, true); }

}  // namespace tarvi::FocusedKeys
