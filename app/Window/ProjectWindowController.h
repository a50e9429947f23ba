#pragma once

#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QWidget>

#include <QCoro/QCoroTask>

#include "app/Editor/Clock.h"
#include "app/Editor/EditorSheet.h"
#include "app/MCP/EditorWindow.h"

namespace tarvi {

class Editor;
class Preferences;
class ViewerFold;

// The one window of a project document: the toolbar, the nested split panes (sidebar, browser,
// source viewer, video viewer, inspector, timeline), the toast line and the sheets the editor asks
// for. It holds no project state: everything goes through its editor. Main thread only.
//
// The splits are named "Timeline", "Panes", "Viewers" and "Browser"; their divider positions are
// shared by every project window through the preferences, the window frame is kept per package.
class ProjectWindowController : public QWidget, public EditorWindow {
    Q_OBJECT
public:
    static constexpr QSize kSize{1440, 900};
    static constexpr QSize kMinimumSize{1100, 700};
    static constexpr double kToastSeconds = 3;

    ProjectWindowController(Editor& editor, Clock& clock, Preferences& preferences, QWidget* parent = nullptr);
    ~ProjectWindowController() override;

    Editor* editor() const override { return &editor_; }

    // The title shown in the toolbar and the window's title: the package name without extension.
    void setTitle(const QString& title);
    // Remembers and restores the window's frame under this name (the package path).
    void setFrameName(const QString& name);

    QSplitter* split(const QString& name) const;

    // The window's actions.
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void toggleSidebarPane();
    void toggleInspector();
    void undoStep();
    void redoStep();
    void stopWork();
    void toggleFraming();
    void addStream();
    // Asks which files or folders to add, then shows the add-files sheet for them.
    QCoro::Task<> addFiles();
    void newVideo();
    void exportVideo();

    // Shows the sheet the editor asked for over this window.
    void present(const EditorSheet& sheet);

signals:
    // The person closed the window; the document decides what happens.
    void closeRequested();

protected:
    // Watches the application's clicks: one in this window outside the text being edited ends
    // the edit; the click itself goes on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildPanes();
    QSplitter* makeSplit(const QString& name, Qt::Orientation orientation);
    void keepFrame();
    void endEditing(QWidget* clicked);
    void showToast();
    void placeToast();
    // Hides or shows a side pane of the "Panes" split.
    static void flip(QSplitter& split, int index);

    Editor& editor_;
    Clock& clock_;
    Preferences& preferences_;
    QLabel* title_ = nullptr;
    QLabel* toast_ = nullptr;
    ViewerFold* fold_ = nullptr;
    QString frameName_;
    Clock::Timer toastTimer_;
};

}  // namespace tarvi
