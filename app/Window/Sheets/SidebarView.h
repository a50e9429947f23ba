#pragma once

#include <QWidget>

class QListView;

namespace tarvi {

class Editor;
class SidebarModel;

// The left pane of a project window: the pages the browser can show, in their sections, with
// counts. Picking a row sets the editor's sidebar pick and nothing else; a pick made elsewhere
// shows as the picked row. Main thread only.
class SidebarView : public QWidget {
    Q_OBJECT
public:
    explicit SidebarView(Editor& editor, QWidget* parent = nullptr);

    QListView& list() const { return *list_; }
    SidebarModel& model() const { return *model_; }

private:
    // Selects the row of the editor's pick.
    void follow();
    void picked();

    Editor& editor_;
    SidebarModel* model_;
    QListView* list_;
    bool following_ = false;
};

}  // namespace tarvi
