#pragma once

#include <QString>

class QWidget;

namespace tarvi {

// Saves a picture of an inspector as the window shows it (the dark palette on the pane colour) to
// the build folder's "pictures/inspector", for a look by eye after a change: 320 points wide, as
// high as it asks to be.
void saveInspectorPicture(QWidget& view, const QString& name);

}  // namespace tarvi
