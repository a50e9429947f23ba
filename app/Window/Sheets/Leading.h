#pragma once

#include <functional>

#include <QCoro/QCoroTask>
#include <QWidget>

class QAction;
class QToolButton;

namespace tarvi {

class Editor;
class WorkButton;

// The toolbar's leading end: the "+" menu (new video, add files, add a stream, lay a picture or
// video over the open video, new playbook) and the work button. The sheets are asked of the
// window; the menu builds none itself. Main thread only.
class Leading : public QWidget {
    Q_OBJECT
public:
    Leading(Editor& editor, std::function<void()> addFiles, QWidget* parent = nullptr);

    QToolButton& addMenu() const { return *add_; }
    // "Add Picture or Video Over…": enabled while the open video has cuts.
    QAction& addMediaItem() const { return *addMedia_; }

    // Asks for one picture or movie and lays it over the open video at the playhead.
    QCoro::Task<> addMedia();

private:
    void follow();

    Editor& editor_;
    QToolButton* add_;
    QAction* addMedia_;
};

}  // namespace tarvi
