#pragma once

#include <QString>
#include <QStringList>

#include <string>

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace tarvi {

class Editor;

// The texts of the labels of a view that are shown (those of folded or hidden rows left out).
QStringList shownTexts(const QWidget& view);

// The shown button of a view with the title, or with the help text; null when there is none.
QPushButton* shownButton(const QWidget& view, const QString& title);
QPushButton* buttonWithTip(const QWidget& view, const QString& tip);

// The text lines a text field lays out, wrapped ones counted.
int laidLines(const QPlainTextEdit& field);

// The name of the editor's newest undo step; empty when there is none.
std::string lastStep(const Editor& editor);

// Saves a picture of an inspector as the window shows it (the dark palette on the pane colour) to
// the build folder's "pictures/inspector", for a look by eye after a change: 320 points wide, as
// high as it asks to be.
void saveInspectorPicture(QWidget& view, const QString& name);

}  // namespace tarvi
