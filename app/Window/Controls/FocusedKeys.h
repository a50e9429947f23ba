#pragma once

class QKeyEvent;
class QWidget;

// Which keys the control with the focus uses itself, so that the project window's single-key
// monitor leaves them to it. The rule, by control:
// - a text field, text view or editable spin or combo box: every key (typing, Tab in a one-line
//   field, the arrows moving the cursor);
// - a list (an item view, or a pane marked walkable(), such as a grid of cards): the keys that walk
//   it and open what it holds: the arrows, Home, End, Page Up, Page Down, Return and Enter. Letters
//   and Space stay the editor's, so that J, K, L, I, O and Space still work on the clip picked;
// - a tab bar, a slider (also one marked slides()) or a closed combo box: the arrows, Home and
//   End, which change its value;
// - a button or a check box: Space, Return and Enter, which press it;
// - anything else, the viewers and the timeline among them: no key; all are the editor's.
namespace tarvi::FocusedKeys {

// Whether the focused control uses the key (the event's key and modifiers) itself.
bool uses(const QWidget* focused, const QKeyEvent& key);

// Marks a pane that is walked by the arrows, Home and End and opened by Return, as a list is.
void walkable(QWidget& pane);
// Marks a control whose value the arrows, Home and End change, as a slider's.
void slides(QWidget& control);

}  // namespace tarvi::FocusedKeys
