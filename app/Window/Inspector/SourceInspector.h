#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/system/Uuid.h"

class QFormLayout;
class QLabel;
class QPushButton;

namespace tarvi {

class Editor;

// A whole source held in the source viewer: what the file is, how long, what kind, how many clips
// come from it and the owner's note on it, with buttons to show the file and copy its path. Made
// for one source id; changes to the project or to which files are missing update it in place.
class SourceInspector : public QWidget {
    Q_OBJECT
public:
    SourceInspector(Editor& editor, const Uuid& source, QWidget* parent = nullptr);

private:
    std::unique_ptr<QWidget> content();
    void refresh();

    Editor& editor_;
    Uuid source_;
    // The section's controls, gone while it is folded.
    QPointer<QWidget> rows_;
    QFormLayout* form_ = nullptr;
    QLabel* file_ = nullptr;
    QLabel* length_ = nullptr;
    QLabel* kind_ = nullptr;
    QLabel* clips_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* show_ = nullptr;
};

}  // namespace tarvi
