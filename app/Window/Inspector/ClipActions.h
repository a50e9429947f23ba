#pragma once

#include <QWidget>

#include <vector>

#include "platform/system/Uuid.h"

class QPushButton;

namespace tarvi {

class Editor;

// Describe, copy the describing prompt, and transcribe, for the given clips. None of its controls
// is ever disabled: the editor says why when it refuses.
class ClipActions : public QWidget {
    Q_OBJECT
public:
    ClipActions(Editor& editor, std::vector<Uuid> clips, QWidget* parent = nullptr);

    // Acts on other clips from now on.
    void setClips(std::vector<Uuid> clips);

private:
    void copyPrompt();

    Editor& editor_;
    std::vector<Uuid> clips_;
    QPushButton* describe_;
};

}  // namespace tarvi
