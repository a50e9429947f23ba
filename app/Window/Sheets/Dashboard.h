#pragma once

#include <functional>

#include <QObject>

class QWidget;

namespace tarvi {

class Editor;
class WindowTitle;

// Makes a project window's toolbar: the add menu and the work button at the leading end, the
// project's name in the middle, the preview volume, Export and the pane switches at the trailing
// end. The window keeps it for its life. Main thread only.
class Dashboard : public QObject {
    Q_OBJECT
public:
    // The window's own actions the toolbar runs.
    struct Actions {
        std::function<void()> addFiles;
        std::function<void()> exportVideo;
        std::function<void()> toggleSidebar;
        std::function<void()> toggleInspector;
    };

    static constexpr int kHeight = 38;

    Dashboard(Editor& editor, WindowTitle& title, Actions actions, QObject* parent = nullptr);

    // A new toolbar row; the caller owns it.
    QWidget* toolbar() const;

private:
    Editor& editor_;
    WindowTitle& title_;
    Actions actions_;
};

}  // namespace tarvi
