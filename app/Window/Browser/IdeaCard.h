#pragma once

#include "app/Window/Browser/RaisedPanel.h"
#include "core/Format/Idea.h"
#include "core/Format/Project.h"

class QToolButton;

namespace tarvi {

class Editor;

// One waiting idea: its title and format, hook, why, facts and what was asked, and the buttons
// that make it into a video (in the last shape, or another from the arrow's menu) or throw it
// away. Main thread only.
class IdeaCard : public RaisedPanel {
    Q_OBJECT

public:
    IdeaCard(Editor& editor, Idea idea, QWidget* parent = nullptr);

    // The facts line: the cuts and the clips they come from, the length, and the run that found
    // the idea.
    static QString details(const Idea& idea, const Project& project);

    QToolButton& makeVideo() { return *make_; }

private:
    Editor& editor_;
    Idea idea_;
    QToolButton* make_;
};

}  // namespace tarvi
