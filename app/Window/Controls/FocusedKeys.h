#pragma once

class QAbstractButton;
class QKeyEvent;
class QWidget;

// Which keys the control with the focus uses itself, so that the project window's single-key
// monitor leaves them to it. The rule, by control:
// - a text field, text view or editable spin or combo box: every key (typing, Tab in a one-line
//   field, the arrows moving the cursor);
// - a list (an item view, or a pane marked walkable(), such as a grid of cards): the keys that walk
//   it and open what it holds: the arrows, Home, End, Page Up, Page Down, Return and Enter, and
//   Escape where it leaves the pane (leftByEscape()). Letters and Space stay the editor's, so that
//   J, K, L, I, O and Space still work on the clip picked;
// - a tab bar, a slider (also one marked slides()) or a closed combo box: the arrows, Home and
//   End, which change its value;
// - anything else, the viewers, the timeline, buttons and check boxes among them: no key; all are
//   the editor's. Space plays wherever nothing is typed, a focused button included; Return and
//   Enter press a focused button (see button()).
namespace tarvi::FocusedKeys {

// Whether the focused control uses the key (the event's key and modifiers) itself.
bool uses(const QWidget* focused, const QKeyEvent& key);

// The focused button or check box that the key presses: Return or Enter, with no modifier but the
// keypad's; none for any other key or control. The window presses it, since the toolkit's buttons
// outside dialogs leave Return unanswered.
QAbstractButton* button(QWidget* focused, const QKeyEvent& key);

// Marks a pane that is walked by the arrows, Home and End and opened by Return, as a list is.
void walkable(QWidget& pane);
// Marks a walkable pane of choices that Escape leaves, as a person leaves a menu: it keeps
// Escape too.
void leftByEscape(QWidget& pane);
// Marks a control whose value the arrows, Home and End change, as a slider's.
void slides(QWidget& control);

}  // namespace tarvi::FocusedKeys
