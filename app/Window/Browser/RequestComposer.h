#pragma once

#include "app/Window/Browser/RaisedPanel.h"
#include "app/Window/Controls/Binding.h"
#include "core/AI/PromptDraft.h"

class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tarvi {

class Editor;

// The box in which a free request for a connected assistant is written: the text, a menu that
// puts clips and videos in by name, and "Copy Prompt", which copies the request with every name
// put in written as its tag. The request belongs to the toolkit page. Main thread only.
class RequestComposer : public RaisedPanel {
    Q_OBJECT

public:
    static constexpr int leastText = 64;
    static constexpr int mostText = 140;

    RequestComposer(Editor& editor, Binding<PromptDraft> request, QWidget* parent = nullptr);

    // Shows the request again after its owner replaced it.
    void refresh();

    // Fills the "Put In" menu from the picks, the held clip, the open video and the project.
    void fillPutIn(QMenu& menu);

    QPlainTextEdit& text() { return *text_; }
    QToolButton& putIn() { return *putIn_; }
    QPushButton& clear() { return *clear_; }
    QPushButton& copy() { return *copy_; }

private:
    void put(const std::vector<PromptDraft::Item>& items);
    void showControls();

    Editor& editor_;
    Binding<PromptDraft> request_;
    QPlainTextEdit* text_;
    QToolButton* putIn_;
    QPushButton* clear_;
    QPushButton* copy_;
    bool showing_ = false;
};

}  // namespace tarvi
