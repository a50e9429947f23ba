#pragma once

#include <QWidget>

namespace tarvi {

class Editor;

// What the browser shows while the project has no footage: "Drop footage here" over the two ways
// to add some. Main thread only.
class EmptyProject : public QWidget {
    Q_OBJECT

public:
    explicit EmptyProject(Editor& editor, QWidget* parent = nullptr);

signals:
    // "Add Files…": the window asks which files.
    void addFilesAsked();
};

}  // namespace tarvi
