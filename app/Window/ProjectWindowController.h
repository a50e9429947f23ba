#pragma once

#include <optional>
#include <vector>

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPointer>
#include <QSplitter>
#include <QWidget>

#include "app/App/MenuResponder.h"
#include "app/Editor/Command.h"
#include "app/Editor/EditorSheet.h"
#include "app/Editor/Tool.h"
#include "app/MCP/EditorWindow.h"
#include "app/Window/Controls/KeysHome.h"
#include "platform/system/Clock.h"

namespace tarvi {

class Dashboard;
class Editor;
class Preferences;
class PaneFit;
class ScreenFit;
class SourceViewer;
class VideoViewer;
class ViewerFold;
class WindowTitle;

// The one window of a project document: the toolbar, the nested split panes (sidebar, browser,
// source viewer, video viewer, inspector, timeline) and the sheets the editor asks
// for. It holds no project state: everything goes through its editor. Main thread only.
//
// The splits are named "Timeline", "Panes", "Viewers" and "Browser"; their divider positions are
// shared by every project window through the preferences, the window frame is kept per package.
//
// The window reads the editor's single keys itself (ProjectWindowCommands.cpp): every key event
// addressed to it passes its filter once, before any widget sees it, and is turned into a
// Command through the user's bindings unless it belongs to a sheet, the menus (Ctrl, Alt or Meta
// held), the key settings or the focused control, which keeps the keys it uses itself (every key
// in a text field; the arrows, Home, End and Return in a list; see FocusedKeys). Shift+F10 and the
// Menu key open the menu of what holds the keys, at its place.
class ProjectWindowController : public QWidget, public EditorWindow, public MenuResponder, public KeysHome {
    Q_OBJECT
public:
    static constexpr QSize kSize{1440, 900};
    static constexpr QSize kMinimumSize{1100, 700};

    ProjectWindowController(Editor& editor, Clock& clock, Preferences& preferences, QWidget* parent = nullptr);
    ~ProjectWindowController() override;

    Editor* editor() const override { return &editor_; }

    // The title shown in the toolbar and the window's title: the package name without extension.
    void setTitle(const QString& title);
    // Restores the window's frame kept under this name (the package path), as far as it fits the
    // screen; keepFrame() keeps it there.
    void setFrameName(const QString& name);
    // Keeps the window's frame under its name, for the next window of that name.
    void keepFrame();
    // Carries the frame kept under one name over to another (a package renamed or moved).
    static void moveFrame(Preferences& preferences, const QString& from, const QString& to);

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
    void newVideo();
    void exportVideo();
    // Asks which files or folders to add, then shows the add-files sheet for them.
    QCoro::Task<> addFiles();
    QCoro::Task<> findMissingFiles();
    void newVideoFromSelection();
    void splitAtPlayhead();
    void transcribeOnThisComputer();
    void transcribeWithScribe();
    void describeClip();
    // Runs the command an item names by its data; an item naming none does nothing.
    void runCommand(const QAction& item);

    // The menu items this window answers while it is the active one.
    bool answers(MenuAction action) const override;
    bool validateMenuItem(QAction& item) override;
    void perform(const QAction& item) override;

    // Shows the sheet the editor asked for over this window.
    void present(const EditorSheet& sheet);

    // The picture of the viewer whose transport the keys drive.
    QWidget* keysHome() const override;

signals:
    // The person closed the window; the document decides what happens.
    void closeRequested();

protected:
    // Watches the application's clicks: one in this window outside the text being edited ends
    // the edit; the click itself goes on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab go round the panes as they are laid out (see TabRing): the toolbar, the
    // sidebar, the browser, the source viewer, the video viewer, the inspector, the timeline.
    bool focusNextPrevChild(bool next) override;

private:
    // The spring-loaded tool: the tool a tool key chose, the one before it and when the key went
    // down. Released within kSpringSeconds the new tool stays; later, the old one comes back.
    struct Held {
        Tool tool;
        Tool back;
        double at;
    };
    static constexpr double kSpringSeconds = 0.3;

    // Whether a key event addressed to this window was used up.
    bool key(const QKeyEvent& event);
    bool keyDown(const QKeyEvent& event, std::optional<Command> command);
    void keyUp(std::optional<Command> command);
    // Whether the key belongs to something other than the editor's commands.
    bool keysTakenElsewhere(const QKeyEvent& event) const;
    void run(Command command);
    void switchTool(Tool tool);

    QWidget* buildPanes(const QWidget& toolbar);
    QSplitter* makeSplit(const QString& name, Qt::Orientation orientation);
    void endEditing(QWidget* clicked);

    Editor& editor_;
    Clock& clock_;
    Preferences& preferences_;
    WindowTitle* title_ = nullptr;
    Dashboard* dashboard_ = nullptr;
    ViewerFold* fold_ = nullptr;
    // The panes in the order Tab visits them.
    std::vector<const QWidget*> areas_;
    SourceViewer* sourceViewer_ = nullptr;
    VideoViewer* videoViewer_ = nullptr;
    PaneFit* paneFit_ = nullptr;
    ScreenFit* screenFit_ = nullptr;
    QString frameName_;
    std::optional<Held> held_;
};

}  // namespace tarvi
