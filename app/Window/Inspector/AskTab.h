#pragma once

#include <QWidget>

#include <string>

#include "core/Format/Video.h"

class QPushButton;
class QToolButton;

namespace tarvi {

class ActionRow;
class Editor;
class ElidedLabel;
class GrowingField;

// The ask tab: a request to the AI in words, what it will look through, the shape of the videos
// to ask for, and the three kits that work from a request (find ideas, make a video, revise the
// open video's cuts), each also offering its prompt for an assistant app. The request lives in
// the editor, so it stays when the tab is left; the shape is taken from the open video each time
// the tab is shown. Main thread only.
class AskTab : public QWidget {
    Q_OBJECT
public:
    explicit AskTab(Editor& editor, QWidget* parent = nullptr);

    // The scope chip's text: where the kits look, how many clips they count, how many are given.
    static QString scopeName(const Editor& editor);
    static QString scopeHelp(const Editor& editor);
    // The picked items as a copied prompt names them.
    static std::string scopeTags(const Editor& editor);

    Video::Aspect aspect() const { return aspect_; }
    GrowingField& request() const { return *request_; }
    ElidedLabel& scope() const { return *scope_; }
    QToolButton& aspectMenu() const { return *aspectMenu_; }
    ActionRow& findIdeas() const { return *findIdeas_; }
    ActionRow& makeVideo() const { return *makeVideo_; }
    ActionRow& revise() const { return *revise_; }
    QPushButton& ideasLink() const { return *ideas_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void setAspect(Video::Aspect aspect);

    Editor& editor_;
    Video::Aspect aspect_ = Video::Aspect::vertical;
    GrowingField* request_;
    ElidedLabel* scope_;
    QToolButton* aspectMenu_;
    ActionRow* findIdeas_;
    ActionRow* makeVideo_;
    ActionRow* revise_;
    QPushButton* ideas_;
};

}  // namespace tarvi
