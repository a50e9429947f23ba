#pragma once

class QWidget;

// Widgets that take typed text: while one has the focus, keys are its own.
namespace tarvi::TextInput {

// Line edits, text views, editable spin and combo boxes.
bool takesText(const QWidget* widget);

}  // namespace tarvi::TextInput
