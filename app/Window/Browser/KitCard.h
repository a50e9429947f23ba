#pragma once

#include <functional>

#include "app/Window/Browser/RaisedPanel.h"
#include "core/AI/Kit.h"

class QLabel;
class QPushButton;

namespace tarvi {

class Editor;

// One kit on the toolkit page: what it does and where the app offers it, the button that runs it
// on what is picked (or the line saying what it waits for) and the one that copies its request for
// an assistant. It follows the picks, the held clip and the open video. Main thread only.
class KitCard : public RaisedPanel {
    Q_OBJECT

public:
    static constexpr int leastHeight = 120;

    KitCard(Editor& editor, Kit kit, QWidget* parent = nullptr);

    // What the run button does now; none when the kit cannot run now or not in the app.
    static std::function<void()> action(Editor& editor, const Kit& kit);
    // The words naming what the kit's request is about.
    static QString picked(const Editor& editor, const Kit& kit);
    // The badge of the header; empty for none.
    static QString badge(const Kit& kit);
    // The line shown in place of the run button when it has no action.
    static QString waiting(const Kit& kit);

    const Kit& kit() const { return kit_; }
    QPushButton* runButton() const { return run_; }
    QLabel* waitingLine() const { return waiting_; }
    QPushButton* copyButton() const { return copy_; }

    // Reads the picks, the held clip and the open video again.
    void refresh();

private:
    Editor& editor_;
    Kit kit_;
    QPushButton* run_ = nullptr;
    QLabel* waiting_ = nullptr;
    QPushButton* copy_ = nullptr;
    std::function<void()> action_;
};

}  // namespace tarvi
