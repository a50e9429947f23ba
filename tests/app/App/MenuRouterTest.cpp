/*
 * Drives a MenuRouter against real project documents and checks what its menu items say, whether
 * they are enabled and what they do. The fixture holds a document harness, a fake UI port and the
 * router. A test opens packages through the controller, brings one window to the front with
 * activate(), then finds items by their action name and triggers them or sends key events. Which
 * window is active decides what an item acts on, so activate() has to come before the items are
 * read. The key bindings and the start window are shared by the whole process, so the fixture
 * resets them around each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include "app/App/MenuRouter.h"
#include "app/Editor/Editor.h"
#include "app/Editor/Keys.h"
#include "app/Support/DocumentHarness.h"
#include "app/Support/EditorHarness.h"
#include "app/Support/FakeUiPort.h"
#include "app/Support/GiveKeys.h"
#include "app/Support/WaitFor.h"
#include "app/Window/ProjectWindowController.h"
#include "app/Window/StartView.h"
#include "app/Window/StartWindow.h"
#include "core/Format/ProjectPackage.h"

namespace tarvi {
namespace {

// Showing comes first: it creates the native window, and windowHandle(), which the key clicks
// below are sent to, is null until that exists.
void activate(QWidget& window) {
    window.show();
    giveKeysTo(window);
}

class MenuRouterTest : public ::testing::Test {
protected:
    DocumentHarness harness;
    // Refers into the harness, so the harness must stay declared above it. Members are built in
    // order of declaration and destroyed in reverse, which also ends the router before the
    // documents it serves.
    ProjectController& controller = *harness.controller;
    int quits = 0;
    // Copied while the fixture is constructed, before SetUp() clears the shared bindings, so that
    // TearDown() can put them back.
    Keys::Bindings bindings = Keys::shared().bindings();
    FakeUiPort ui;
    // Declared after the controller and the port because its services are made from them. The quit
    // callback only counts, so a test can quit without ending the test process.
    MenuRouter router{MenuRouter::Services{.controller = controller, .ui = ui, .quit = [this] { ++quits; }}};

    // With no bindings of its own, each command shows its default key, and the expected titles do
    // not depend on what was bound before.
    void SetUp() override { Keys::shared().setBindings({}); }
    void TearDown() override {
        Keys::shared().setBindings(bindings);
        StartWindow::close();
    }

    // Writes a small project under that name in the harness's folder, opens it through the
    // controller as the program would, and waits for the result. It uses EXPECT because gtest's
    // ASSERT macros work only in functions that return nothing.
    ProjectDocument& open(const std::string& name) {
        const Path package = harness.folder.path() / name;
        ProjectPackage::write(smallProject(), package);
        ProjectDocument* document = DocumentHarness::await(controller.openReporting(package));
        EXPECT_NE(document, nullptr);
        return *document;
    }
    // The item with that action (and command), in any menu or submenu.
    QAction& item(const QString& action, const QString& command = {}) const {
        // The search through findChildren is recursive, so items of submenus are found from their
        // top menu. The first match wins: item("runCommand") without a command gives whichever
        // command item comes first.
        for (const auto& menu : router.menus())
            for (QAction* each : menu->findChildren<QAction*>())
                if (each->objectName() == action && (command.isEmpty() || each->data().toString() == command))
                    return *each;
        // gtest reports the exception as a failure of the running test, so callers can use the
        // reference without checking it.
        throw std::logic_error("no such item: " + action.toStdString());
    }
    // Leaves exactly one step in the history, which the menus call "Move Cut".
    static void moveFirstCut(Editor& editor) { editor.move(editor.project().videos[0].cuts[0].id, 2); }
};

TEST_F(MenuRouterTest, ItemsFollowTheActiveProjectWindow) {
    ProjectDocument& first = open("First.tvproj");
    ProjectDocument& second = open("Second.tvproj");
    for (ProjectDocument* each : {&first, &second})
        EXPECT_NE(each->window().findChild<QMenuBar*>(), nullptr);
    // Only the first project gets a step, so any difference between the two readings of "undoStep"
    // below comes from the window in front.
    moveFirstCut(first.editor());

    activate(first.window());
    EXPECT_EQ(item("undoStep").text(), "&Undo Move Cut");
    EXPECT_TRUE(item("undoStep").isEnabled());

    activate(second.window());
    EXPECT_EQ(item("undoStep").text(), "&Undo");
    EXPECT_FALSE(item("undoStep").isEnabled());
    // Triggering the disabled item must not reach the window behind: the first project still has
    // its one step.
    router.trigger(item("undoStep"));
    EXPECT_EQ(first.editor().history().past().size(), 1u);

    activate(first.window());
    // With the first window in front again, the same item takes its history from one step to none,
    // and the step's name moves over to Redo.
    router.trigger(item("undoStep"));
    EXPECT_TRUE(first.editor().history().past().empty());
    EXPECT_EQ(item("redoStep").text(), "&Redo Move Cut");
}

TEST_F(MenuRouterTest, UndoAndRedoNameTheirStepsAndAnOpenDrag) {
    ProjectDocument& document = open("Steps.tvproj");
    activate(document.window());
    Editor& editor = document.editor();
    // The rows run in order on one editor, each starting from the state the last one left. The
    // undo of the third row needs the move of the second, and the trim of the fourth turns the
    // "Redo Move Cut" it finds back into a plain, disabled "Redo".
    const struct {
        std::function<void()> change;
        const char* undo;
        bool undoEnabled;
        const char* redo;
        bool redoEnabled;
    } steps[] = {
        {[] {}, "&Undo", false, "&Redo", false},
        {[&] { moveFirstCut(editor); }, "&Undo Move Cut", true, "&Redo", false},
        {[&] { editor.undo(); }, "&Undo", false, "&Redo Move Cut", true},
        // A drag with changes: undo names it; redo would commit it first and lose its steps.
        {[&] { editor.trim(editor.project().videos[0].cuts[0].id, false, 3); }, "&Undo Drag", true, "&Redo", false},
    };
    for (const auto& step : steps) {
        step.change();
        // Read straight after the change, with no menu shown in between: the text must be right
        // without waiting for a menu to open.
        EXPECT_EQ(item("undoStep").text(), step.undo);
        EXPECT_EQ(item("undoStep").isEnabled(), step.undoEnabled) << step.undo;
        EXPECT_EQ(item("redoStep").text(), step.redo) << step.undo;
        EXPECT_EQ(item("redoStep").isEnabled(), step.redoEnabled) << step.undo;
    }
}

TEST_F(MenuRouterTest, CtrlZReachesTheProjectAlsoFromATextField) {
    ProjectDocument& document = open("Typing.tvproj");
    Editor& editor = document.editor();
    activate(document.window());
    // The pane becomes the field's parent and so deletes it along with the window.
    auto* field = new QLineEdit(document.window().split("Panes")->widget(2));
    field->show();
    field->setFocus();
    // Typing gives the field an undo history of its own, which a QLineEdit would normally use for
    // Ctrl+Z. The cut is moved afterwards, so both the field and the project have something to
    // undo.
    QTest::keyClicks(field, "ab");
    moveFirstCut(editor);

    // Sent to the window's handle rather than to the field, so that the key passes through Qt's
    // shortcut handling on its way to the focused widget.
    QTest::keyClick(document.window().windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(editor.history().past().empty());
    QTest::keyClick(document.window().windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.history().past().size(), 1u);
    // Neither key touched the field's own history: the letters are still there after the undo and
    // the redo.
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(MenuRouterTest, ShortcutsReachTheWindowsActions) {
    ProjectDocument& document = open("Keys.tvproj");
    ProjectWindowController& window = document.window();
    activate(window);
    QWidget* sidebar = window.split("Panes")->widget(0);
    QWidget* inspector = window.split("Panes")->widget(2);
    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_FALSE(sidebar->isVisible());
    // Checked between the two keys to show that the first one hides the sidebar alone.
    EXPECT_TRUE(inspector->isVisible());
    QTest::keyClick(window.windowHandle(), Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(inspector->isVisible());

    // The document answers: Ctrl+Shift+S opens a copy beside the package.
    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The copy is opened asynchronously, so the test waits for the second document before asking
    // for it by path.
    EXPECT_TRUE(waitFor([&] { return controller.documents().size() == 2; }));
    EXPECT_NE(controller.document(harness.folder.path() / "Keys copy.tvproj"), nullptr);
}

TEST_F(MenuRouterTest, CommandItemsShowTheirKeysAndSwitches) {
    ProjectDocument& document = open("Titles.tvproj");
    activate(document.window());
    // Binds a single command. It shows the new key in upper case, while the commands left out of
    // the map keep their default keys in their titles.
    Keys::shared().setBindings({{"markStart", "k"}});
    EXPECT_EQ(item("runCommand", "markStart").text(), "Mark &Start (K)");
    EXPECT_EQ(item("runCommand", "remove").text(), "R&emove Cut, or Reject Clip (Backspace)");
    EXPECT_EQ(item("runCommand", "play").text(), "&Play or Pause (Space)");

    // Set directly on the editor, not through the menu, so the first check proves that the item
    // follows the editor. Triggering it then shows the other direction: the item changes the
    // editor and its own check mark.
    document.editor().setSnapping(false);
    EXPECT_FALSE(item("runCommand", "snapping").isChecked());
    router.trigger(item("runCommand", "snapping"));
    EXPECT_TRUE(document.editor().snapping());
    EXPECT_TRUE(item("runCommand", "snapping").isChecked());
}

TEST_F(MenuRouterTest, WithOnlyTheStartWindowTheApplicationItemsWork) {
    StartWindow::showIfNothingOpen(controller);
    StartView* start = nullptr;
    // The start window is not handed back by the call above, so it is looked for among the
    // top-level widgets. Asking for a visible one passes over any view that is hidden.
    for (QWidget* each : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<StartView*>(each); view && view->isVisible()) start = view;
    ASSERT_NE(start, nullptr);
    activate(*start);
    // There is no bar here to carry the shortcuts, which is why Ctrl+Q is also tried at the end of
    // this test.
    EXPECT_EQ(start->findChild<QMenuBar*>(), nullptr);
    for (const char* usable : {"newDocument", "openDocument", "quit", "about", "close", "showSettings"})
        EXPECT_TRUE(item(usable).isEnabled()) << usable;
    for (const char* unusable : {"undoStep", "exportVideo", "duplicateDocument", "showInFiles", "addFiles", "hideOthers",
                                 "cut", "runCommand"})
        EXPECT_FALSE(item(unusable).isEnabled()) << unusable;

    // The settings window is the application's to show, through its UiPort.
    router.trigger(item("showSettings"));
    EXPECT_EQ(ui.settingsShown, std::vector<QString>{QString()});

    QTest::keyClick(start->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    // Exactly one call: the key must not be answered twice.
    EXPECT_EQ(quits, 1);
}

TEST_F(MenuRouterTest, CtrlWClosesAWindowWithoutABarAndTheKeysGoBackToTheProject) {
    ProjectDocument& document = open("Keys.tvproj");
    activate(document.window());
    // Stands in for the settings window, which lives as long as the process once made.
    QWidget settings;
    settings.setWindowTitle(QStringLiteral("General"));
    settings.resize(320, 200);
    activate(settings);
    // A plain QWidget has no handling of Ctrl+W itself, so the close has to come from the router.
    QTest::keyClick(settings.windowHandle(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(settings.isVisible());
    EXPECT_TRUE(document.window().isVisible());
    // The window system reports a change of the active window later, so this is waited for and not
    // read at once.
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &document.window(); }));
}

TEST_F(MenuRouterTest, HidingMinimisesEveryWindowAndShowAllBringsThemBack) {
    ProjectDocument& first = open("One.tvproj");
    ProjectDocument& second = open("Two.tvproj");
    activate(first.window());
    // Only the first window is active, yet both must be minimised: this item acts on the
    // application and not on the window in front.
    router.trigger(item("hide"));
    EXPECT_TRUE(first.window().isMinimized());
    EXPECT_TRUE(second.window().isMinimized());
    router.trigger(item("showAll"));
    EXPECT_FALSE(first.window().isMinimized());
    EXPECT_FALSE(second.window().isMinimized());
}

TEST_F(MenuRouterTest, OpenRecentListsTheRecentProjectsUntilCleared) {
    open("Older.tvproj");
    open("Newer.tvproj");
    // The submenu is reached through its one fixed item, whose parent it is. The cast gives null
    // if that parent were not a menu.
    auto* recent = qobject_cast<QMenu*>(item("clearRecentDocuments").parent());
    ASSERT_NE(recent, nullptr);
    // The list is filled when the menu is about to show. Emitting the signal by hand does this
    // without popping up a menu.
    emit recent->aboutToShow();
    QStringList titles;
    for (const QAction* each : recent->actions()) titles << (each->isSeparator() ? "-" : each->text());
    // The project opened last comes first, and names appear without their extension.
    EXPECT_EQ(titles, QStringList({"&1 Newer", "&2 Older", "-", "&Clear Menu"}));
    EXPECT_TRUE(item("clearRecentDocuments").isEnabled());

    router.trigger(item("clearRecentDocuments"));
    EXPECT_TRUE(controller.recents().empty());
    emit recent->aboutToShow();
    // Only the clear item is left, now disabled; the separator went together with the list.
    EXPECT_EQ(recent->actions().size(), 1);
    EXPECT_FALSE(item("clearRecentDocuments").isEnabled());
}

TEST_F(MenuRouterTest, TheWindowMenuListsTheOpenProjectWindowsWithTheActiveOneChecked) {
    // An "&" in a name is shown, not taken for a mnemonic.
    ProjectDocument& first = open("Q&A.tvproj");
    ProjectDocument& second = open("Second.tvproj");
    activate(second.window());
    auto* menu = qobject_cast<QMenu*>(item("bringAllToFront").parent());
    ASSERT_NE(menu, nullptr);
    // Shown twice: the list is made anew, not added to.
    for (int shown = 0; shown < 2; ++shown) {
        emit menu->aboutToShow();
        QStringList titles;
        for (const QAction* each : menu->actions())
            titles << (each->isSeparator() ? "-" : each->text() + (each->isChecked() ? " ✓" : ""));
        // A doubled "&" is how Qt writes a literal one, so "Q&&A" reads as Q&A on the screen. The
        // check mark is on the active window alone.
        EXPECT_EQ(titles, QStringList({"&Minimize", "&Zoom", "-", "&Bring All to Front", "-", "&1 Q&&A", "&2 Second ✓"}));
    }
    // Counted from zero with separators included, index 5 is "&1 Q&&A", the window that is not
    // active.
    menu->actions().at(5)->trigger();
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &first.window(); }));
}

TEST_F(MenuRouterTest, RenameAndMoveToBelongToTheProjectWindow) {
    ProjectDocument& document = open("Named.tvproj");
    activate(document.window());
    EXPECT_TRUE(item("renameDocument").isEnabled());
    EXPECT_TRUE(item("moveDocument").isEnabled());
    // With no project window in front (only the start window, say), nothing answers them.
    router.validate(nullptr);
    EXPECT_FALSE(item("renameDocument").isEnabled());
    EXPECT_FALSE(item("moveDocument").isEnabled());
}

TEST_F(MenuRouterTest, ShowInFilesSaysSoWhenNothingCouldShowThePackage) {
    // No file manager on a private bus, and no program that opens folders: nothing can show it.
    ProjectDocument& document = open("Shown.tvproj");
    activate(document.window());
    router.trigger(item("showInFiles"));
    EXPECT_TRUE(waitFor([&] { return document.editor().toast().has_value(); }));
    // With value_or a missing toast becomes an ordinary mismatch, where value() would throw.
    EXPECT_EQ(document.editor().toast().value_or(QString()),
              "“Shown.tvproj” could not be shown in Files: no file manager answered.");
}

}  // namespace
}  // namespace tarvi
