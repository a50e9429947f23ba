/*
 * Sends key presses and releases to a project window and checks what its editor, its focused
 * control or its right-click menu makes of them. The fixture shows a window over a harness editor,
 * clears the shared key bindings and gives the focus to a recording pane, so a key the window
 * takes shows in the editor and a key it leaves shows in the recorder. Events are delivered at
 * once, so most results are read on the next line; menus are read by a timer, and a change of page
 * needs a turn of the event loop. Holding a key is played by advancing the harness clock between
 * press and release.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "app/Editor/Keys.h"
#include "app/Settings/SettingsWindow.h"
#include "app/Support/EditorHarness.h"
#include "app/Support/GiveKeys.h"
#include "app/Window/Browser/BrowserView.h"
#include "app/Window/Browser/ClipCards.h"
#include "app/Window/Browser/ClipList.h"
#include "app/Window/Browser/SourceCards.h"
#include "app/Window/ProjectWindowController.h"
#include "app/Window/Sheets/SidebarView.h"
#include "app/Window/Timeline/TimelineTrack.h"
#include "app/Window/Viewer/TransportBar.h"
#include "app/Window/Viewer/VideoViewer.h"

namespace tarvi {
namespace {

// A pane that takes the focus and keeps the keys that reach it.
class KeyRecorder : public QWidget {
public:
    explicit KeyRecorder(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    std::vector<int> pressed;

protected:
    // The base handler, which would ignore the event, is not called, so the event stays accepted
    // and climbs no further to the parent widgets.
    void keyPressEvent(QKeyEvent* event) override { pressed.push_back(event->key()); }
};

// A key as the system hands it over: to the window, which passes it on to its focus widget.
void send(QWidget& to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {}, bool repeat = false) {
    // Only letters carry text, in lower case whatever the modifiers: Qt::Key_B is the code of 'B'
    // and gives "b", which a focused line edit types. Space, digits, arrows and function keys
    // carry none.
    const QString text = key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(key)).toLower() : QString();
    QKeyEvent event(type, key, modifiers, text, repeat);
    // sendEvent returns once the key has been handled, so a test can check the outcome right
    // after. The widget must be a window that has been shown, as it has no window handle before.
    QApplication::sendEvent(to.windowHandle(), &event);
}

// The right-click menu the keys open, read and closed once it shows: its items and where it stands.
struct ShownMenu {
    // Separators are left out. The list stays empty when no menu showed.
    QStringList items;
    // In screen coordinates, since a popup is a window of its own; items are mapped to the screen
    // before they are compared with it.
    QRect frame;
};
// Runs the keys while a timer looks every 10 ms for an open popup. The timer fires only inside an
// event loop, so a menu is caught when it runs a loop of its own within keys(); closing it there
// lets keys() return. If no menu opens, keys() just returns and the result stays empty.
ShownMenu menuOpenedBy(const std::function<void()>& keys) {
    ShownMenu shown;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        // Stopped before the menu is read, so that no later tick adds its items a second time.
        reader.stop();
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) shown.items << action->text();
        shown.frame = menu->geometry();
        menu->close();
    });
    reader.start(10);
    keys();
    return shown;
}

// Shows the window before it is given the keys, as a hidden window cannot hold the focus. It works
// with the harness's own editor, clock and preferences, so a test steers it through these, and the
// harness has to outlive it.
std::unique_ptr<ProjectWindowController> shownWindow(EditorHarness& harness) {
    auto made = std::make_unique<ProjectWindowController>(*harness.editor, harness.clock, harness.preferences);
    made->show();
    giveKeysTo(*made);
    return made;
}

// The order of the members matters: each is initialised from those above it, and they are
// destroyed in reverse, so the window goes before the harness it works on.
class ProjectWindowKeysTest : public ::testing::Test {
protected:
    EditorHarness harness;
    Editor& editor = *harness.editor;
    // The bindings as they were before SetUp cleared them, kept for TearDown because
    // Keys::shared() outlives the test.
    Keys::Bindings bindings = Keys::shared().bindings();
    std::unique_ptr<ProjectWindowController> window = shownWindow(harness);
    // Owned by the pane it is put in and deleted along with the window, so the pointer holds for
    // the whole test.
    KeyRecorder* recorder = new KeyRecorder(window->split("Timeline")->widget(1));

    void SetUp() override {
        // With nothing set, the standard keys apply: B is the blade, as the tests below rely on.
        Keys::shared().setBindings({});
        // A child added to a window already on show stays hidden until it is shown itself, and a
        // hidden widget gets no focus.
        recorder->show();
        recorder->setFocus();
    }
    void TearDown() override {
        // Recording and the bindings are shared by all windows of the process, so both are put
        // back even when a test stops early at a failed ASSERT.
        SettingsWindow::setRecording(false);
        Keys::shared().setBindings(bindings);
    }

    // Sends the press alone. The key counts as held until release() is called, which matters for
    // the tool keys and for shuttling.
    void press(int key, Qt::KeyboardModifiers modifiers = {}, bool repeat = false) {
        send(*window, QEvent::KeyPress, key, modifiers, repeat);
    }
    void release(int key, Qt::KeyboardModifiers modifiers = {}) { send(*window, QEvent::KeyRelease, key, modifiers); }
};

TEST_F(ProjectWindowKeysTest, AKeyRunsItsCommandOnlyWhenNothingElseClaimsIt) {
    // Who has a prior right to the key: a line edit with the focus, a modal dialog over the
    // window, or the settings while they record a new key.
    enum class Claim { none, textField, sheet, recording };
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        Claim claim;
        // Whether B's command runs, told by the tool turning from select to blade.
        bool runs;
    } cases[] = {
        {Qt::Key_B, {}, Claim::none, true},
        // Shift is no modifier of the menus: Shift+B is B.
        {Qt::Key_B, Qt::ShiftModifier, Claim::none, true},
        {Qt::Key_B, Qt::ControlModifier, Claim::none, false},
        {Qt::Key_B, Qt::AltModifier, Claim::none, false},
        {Qt::Key_B, Qt::MetaModifier, Claim::none, false},
        {Qt::Key_B, {}, Claim::textField, false},
        {Qt::Key_B, {}, Claim::sheet, false},
        {Qt::Key_B, {}, Claim::recording, false},
        // Bound to nothing: the key goes on to the focused pane.
        {Qt::Key_Q, {}, Claim::none, false},
        {Qt::Key_F5, {}, Claim::none, false},
    };
    for (const auto& each : cases) {
        const std::string label = QKeySequence(each.key | each.modifiers).toString().toStdString() + " claim " +
                                  std::to_string(static_cast<int>(each.claim));
        // Back to the select tool with an empty recorder, so that nothing from the case before can
        // pass for a result of this one.
        editor.setTool(Tool::select);
        recorder->pressed.clear();
        recorder->setFocus();
        // Made anew for each case, so its text starts empty. It is there in every case but gets
        // the focus only in the text field's.
        const auto field = std::make_unique<QLineEdit>(window->split("Panes")->widget(2));
        field->show();
        std::unique_ptr<QDialog> sheet;
        if (each.claim == Claim::textField) field->setFocus();
        if (each.claim == Claim::sheet) {
            sheet = std::make_unique<QDialog>(window.get());
            // The dialog blocks its parent window, yet the press below is still sent to that
            // window, which has to leave it alone.
            sheet->setWindowModality(Qt::WindowModal);
            sheet->show();
        }
        SettingsWindow::setRecording(each.claim == Claim::recording);

        press(each.key, each.modifiers);
        // The clock does not advance between press and release, so this is a tap and the blade
        // stays chosen instead of springing back.
        release(each.key, each.modifiers);

        EXPECT_EQ(editor.tool(), each.runs ? Tool::blade : Tool::select) << label;
        if (each.claim == Claim::textField) {
            EXPECT_EQ(field->text(), "b") << label;
        }
        // With no claim the recorder has the focus, so the press ends in one of two places: the
        // command ran and the recorder got nothing, or no command ran and it got exactly one key.
        // Ctrl+B and F5 are both of the second kind.
        if (each.claim == Claim::none) {
            EXPECT_EQ(recorder->pressed.size(), each.runs ? 0u : 1u) << label;
        }
        SettingsWindow::setRecording(false);
    }
}

TEST_F(ProjectWindowKeysTest, EachStandardKeyRunsItsOwnCommand) {
    // The fake players load files that are not there.
    editor.setMissing({});
    harness.finishAll();
    // A copy, as the keys below change the clip in the project, its rating for one.
    const Clip clip = editor.project().clips[0];
    editor.hold(clip.id);

    // Adding to the end and inserting at the playhead (at 0) place the held clip.
    const std::size_t cuts = editor.video()->cuts.size();
    press(Qt::Key_E);
    press(Qt::Key_W);
    // E puts the clip last and W puts it first, so the two new cuts are the ends of the list,
    // whatever the video held before.
    const std::vector<Cut>& placed = editor.video()->cuts;
    ASSERT_EQ(placed.size(), cuts + 2);
    for (const Cut* each : {&placed.front(), &placed.back()}) {
        EXPECT_EQ(each->source, clip.source);
        EXPECT_DOUBLE_EQ(each->start, clip.start);
        EXPECT_DOUBLE_EQ(each->end, clip.end);
    }

    // Commands that make a step, told by its name.
    const struct {
        int key;
        const char* step;
    } steps[] = {
        {Qt::Key_F, "Favourite"},   {Qt::Key_U, "Clear Rating"},   {Qt::Key_1, "Cut to Split"},
        {Qt::Key_2, "Cut to Content"}, {Qt::Key_3, "Cut to Face"}, {Qt::Key_Z, "Punch In"},
        {Qt::Key_M, "Add Clip Mark"}, {Qt::Key_P, "Add Bookmark"},
    };
    // The steps pile up in the history and undoName() tells the newest, so each key has to add a
    // step of its own. The keys run in the table's order: U comes after F, when there is a rating
    // to clear.
    for (const auto& each : steps) {
        press(each.key);
        EXPECT_EQ(editor.history().undoName(), each.step) << QKeySequence(each.key).toString().toStdString();
    }
    // A key that ran its command is used up and must not reach the focused pane as well.
    EXPECT_TRUE(recorder->pressed.empty());
}

TEST_F(ProjectWindowKeysTest, TransportSwitchAndMarkKeysActOnTheEditor) {
    harness.finishAll();
    // Both switches are read first and compared with their opposite, so the test does not depend
    // on how they start out.
    const bool skimming = editor.skimming();
    const bool snapping = editor.snapping();
    press(Qt::Key_J);
    EXPECT_FLOAT_EQ(editor.playback().rate(), -1);
    press(Qt::Key_K);
    EXPECT_FLOAT_EQ(editor.playback().rate(), 0);
    press(Qt::Key_Space);
    // Space only has to start playing after K stopped it; the speed is left open.
    EXPECT_NE(editor.playback().rate(), 0);
    press(Qt::Key_S);
    press(Qt::Key_N);
    EXPECT_EQ(editor.skimming(), !skimming);
    EXPECT_EQ(editor.snapping(), !snapping);

    // The second clip, so that the range has to come from the held clip and not simply from the
    // first one.
    const Clip clip = editor.project().clips[1];
    editor.hold(clip.id);
    press(Qt::Key_X);
    ASSERT_TRUE(editor.range().has_value());
    EXPECT_DOUBLE_EQ(editor.range()->lower, clip.start);
    EXPECT_DOUBLE_EQ(editor.range()->upper, clip.end);
}

// With no cuts there is nothing to play, so the rate has to stay 0 for each transport key, and the
// button has to go on offering Play. J comes again at the end, after L and Space have had their
// chance to leave something behind.
TEST_F(ProjectWindowKeysTest, TransportKeysOnAVideoWithoutCutsPlayNothing) {
    harness.finishAll();
    editor.newVideo(Video::Aspect::vertical, "Empty");
    auto* viewer = window->findChild<VideoViewer*>();
    ASSERT_TRUE(viewer);
    QAbstractButton& play = viewer->transport().playButton();
    for (const int key : {Qt::Key_J, Qt::Key_L, Qt::Key_Space, Qt::Key_J}) {
        press(key);
        EXPECT_EQ(editor.playback().rate(), 0) << QKeySequence(key).toString().toStdString();
        EXPECT_TRUE(play.toolTip().startsWith(QStringLiteral("Play ("))) << play.toolTip().toStdString();
    }
}

TEST_F(ProjectWindowKeysTest, KeysOfAnotherWindowAreLeftToIt) {
    EditorHarness otherHarness;
    // Declared after its harness, so that it is destroyed before it.
    auto other = shownWindow(otherHarness);
    QWidget settings;
    settings.show();

    send(*other, QEvent::KeyPress, Qt::Key_B);
    // H is the key of a tool too, so this window's editor would change its tool if it took keys
    // sent to a plain window.
    send(settings, QEvent::KeyPress, Qt::Key_H);

    EXPECT_EQ(otherHarness.editor->tool(), Tool::blade);
    EXPECT_EQ(editor.tool(), Tool::select);
}

// The limit is 0.3 seconds and belongs to the tap: held 0.3 the blade stays, held 0.31 the tool
// before it comes back. Starting from trim shows that it is the earlier tool that returns, not
// simply select.
TEST_F(ProjectWindowKeysTest, ToolKeysSpringBackOnlyWhenHeldLongerThanAMoment) {
    const struct {
        double held;
        Tool after;
    } cases[] = {{0.1, Tool::blade}, {0.3, Tool::blade}, {0.31, Tool::trim}, {1.0, Tool::trim}};
    for (const auto& each : cases) {
        editor.setTool(Tool::trim);
        press(Qt::Key_B);
        EXPECT_EQ(editor.tool(), Tool::blade);
        harness.clock.advance(each.held);
        release(Qt::Key_B);
        EXPECT_EQ(editor.tool(), each.after) << each.held;
    }
}

// First a true release after a second brings select back, and a repeated release after it changes
// nothing. Then the same hold meets a repeated release and the release of H: the blade stays, and
// B's own release still ends the hold, so neither of the two made the window forget it.
TEST_F(ProjectWindowKeysTest, OnlyTheReleaseOfTheHeldToolsKeyCounts) {
    editor.setTool(Tool::select);
    press(Qt::Key_B);
    harness.clock.advance(1);
    // The repeats of a held key, and another tool's key, leave the held tool alone.
    release(Qt::Key_B, {});
    send(*window, QEvent::KeyRelease, Qt::Key_B, {}, true);
    EXPECT_EQ(editor.tool(), Tool::select);

    press(Qt::Key_B);
    harness.clock.advance(1);
    send(*window, QEvent::KeyRelease, Qt::Key_B, {}, true);
    release(Qt::Key_H);
    EXPECT_EQ(editor.tool(), Tool::blade);
    release(Qt::Key_B);
    EXPECT_EQ(editor.tool(), Tool::select);
}

// Each fresh press of L goes one speed up, from 1 to 2, while its repeats leave the rate at 1. The
// repeats are still used up by the window: the recorder stays empty.
TEST_F(ProjectWindowKeysTest, HoldingAShuttleKeyDoesNotSpeedItUp) {
    harness.finishAll();
    press(Qt::Key_L);
    press(Qt::Key_L, {}, true);
    press(Qt::Key_L, {}, true);
    EXPECT_FLOAT_EQ(editor.playback().rate(), 1);
    release(Qt::Key_L);
    press(Qt::Key_L);
    EXPECT_FLOAT_EQ(editor.playback().rate(), 2);
    EXPECT_TRUE(recorder->pressed.empty());
}

TEST_F(ProjectWindowKeysTest, ShiftZFitsTheTimelineWhileZRunsItsCommand) {
    // Moves Z from its standard command to the snapping switch, whose state is easy to read.
    Keys::shared().setBindings({{"snapping", "z"}});
    editor.setZoom(5);
    const bool snapping = editor.snapping();
    // Shift+B counts as B, but Shift+Z is a key of its own: it fits the timeline, which is zoom 1,
    // and leaves the command bound to Z alone.
    press(Qt::Key_Z, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(editor.zoom(), 1);
    EXPECT_EQ(editor.snapping(), snapping);
    press(Qt::Key_Z);
    EXPECT_EQ(editor.snapping(), !snapping);
    EXPECT_DOUBLE_EQ(editor.zoom(), 1);
}

TEST_F(ProjectWindowKeysTest, ArrowsStepAndJumpTheTransport) {
    harness.finishAll();
    editor.playback().seek(6);
    // Each case starts where the one before ended: Shift+Right goes a second on from 6 to 7, Left
    // goes back one frame of 1/30 s, Down jumps on to the cut edge at 8, Up back to the one at 4,
    // and Shift+Left a second back to 3.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        double to;
    } cases[] = {
        {Qt::Key_Right, Qt::ShiftModifier, 7},
        {Qt::Key_Left, {}, 7 - 1.0 / 30},
        {Qt::Key_Down, {}, 8},
        {Qt::Key_Up, {}, 4},
        {Qt::Key_Left, Qt::ShiftModifier, 3},
    };
    for (const auto& each : cases) {
        press(each.key, each.modifiers);
        EXPECT_NEAR(editor.playback().time(), each.to, 1e-6) << QKeySequence(each.key | each.modifiers).toString().toStdString();
    }
    EXPECT_TRUE(recorder->pressed.empty());
}

TEST_F(ProjectWindowKeysTest, EscapeClearsTheMarksAndPicks) {
    editor.setTool(Tool::blade);
    // Blade and pick are both set first, so that Escape has to undo the two with one press.
    editor.setPicked(Pick::cut(editor.project().videos[0].cuts[0].id));
    press(Qt::Key_Escape);
    EXPECT_EQ(editor.tool(), Tool::select);
    EXPECT_EQ(editor.picked(), std::nullopt);
}

// A held clip puts the source viewer in focus, and there Backspace gives the clip the rating -1
// and spares the cut, though one is picked. With the clip let go, Delete takes out the picked cut,
// so the count falls by one.
TEST_F(ProjectWindowKeysTest, RemoveRejectsTheHeldClipInTheSourceViewerElseRemovesThePick) {
    const Uuid clip = editor.project().clips[0].id;
    const std::size_t cuts = editor.project().videos[0].cuts.size();
    editor.hold(clip);
    ASSERT_EQ(editor.focus(), Viewer::source);
    editor.setPicked(Pick::cut(editor.project().videos[0].cuts[0].id));
    press(Qt::Key_Backspace);
    EXPECT_EQ(editor.project().clips[0].rating, -1);
    EXPECT_EQ(editor.project().videos[0].cuts.size(), cuts);

    editor.hold(std::nullopt);
    editor.setPicked(Pick::cut(editor.project().videos[0].cuts[0].id));
    press(Qt::Key_Delete);
    EXPECT_EQ(editor.project().videos[0].cuts.size(), cuts - 1);
}

TEST_F(ProjectWindowKeysTest, AFocusedControlKeepsTheKeysItUsesAndTheViewsLeaveThemToTheEditor) {
    harness.finishAll();
    QListView& sidebar = window->findChild<SidebarView*>()->list();
    auto* track = window->findChild<TimelineTrack*>();
    ASSERT_TRUE(track);
    auto* button = new QPushButton(QStringLiteral("Press"), window->split("Panes")->widget(2));
    button->show();
    // Counted by the button's own signal, so a press of the button is seen apart from what the
    // editor does.
    int presses = 0;
    QObject::connect(button, &QPushButton::clicked, [&presses] { ++presses; });
    const struct {
        const char* control;
        QWidget* focused;
        int key;
        // True where the key must reach the transport although the control has the focus, false
        // where the control keeps it.
        bool editorActs;
    } cases[] = {
        // The sidebar walks by the arrows; Space still plays.
        {"sidebar", &sidebar, Qt::Key_Down, false},
        {"sidebar", &sidebar, Qt::Key_Space, true},
        // The timeline leaves the arrows and Space to the editor.
        {"timeline", track, Qt::Key_Down, true},
        {"timeline", track, Qt::Key_Space, true},
        // A button leaves Space and the arrows to the editor, and Return presses it.
        {"button", button, Qt::Key_Space, true},
        {"button", button, Qt::Key_Down, true},
        {"button", button, Qt::Key_Return, false},
    };
    for (const auto& each : cases) {
        const std::string label = std::string(each.control) + " " + QKeySequence(each.key).toString().toStdString();
        editor.playback().pause();
        // Paused at 6 there is room for both kinds of key to show: Space makes the rate differ
        // from 0, and Down would jump away from 6.
        editor.playback().seek(6);
        const SidebarPick pick = editor.sidebar();
        const int pressesBefore = presses;
        each.focused->setFocus();
        // Without this check a control that refused the focus would leave the key to another
        // widget, and the case would test the wrong one.
        ASSERT_EQ(QApplication::focusWidget(), each.focused) << label;
        press(each.key);
        release(each.key);
        const bool acted = each.key == Qt::Key_Space ? editor.playback().rate() != 0 : editor.playback().time() != 6;
        EXPECT_EQ(acted, each.editorActs) << label;
        // The other half of a key left to the sidebar: not only does the playhead stay, the
        // selection really moves.
        if (each.focused == &sidebar && each.key == Qt::Key_Down) {
            EXPECT_NE(editor.sidebar(), pick) << label;
        }
        // Space usually clicks a focused push button, so the count shows that the editor took it
        // instead. Return has to click exactly once.
        if (each.focused == button) {
            EXPECT_EQ(presses - pressesBefore, each.editorActs ? 0 : 1) << label;
        }
    }
}

// Each menu must show while its page has the keys, and must stand at the held item, not at the
// mouse. Cards and list are tried with both keys, then the timeline with a picked cut, and last
// the editor with nothing to open a menu for.
TEST_F(ProjectWindowKeysTest, ShiftF10AndTheMenuKeyOpenTheMenuOfWhatHoldsTheKeysAtIt) {
    harness.finishAll();
    editor.setSidebar(SidebarPick::of(SidebarPick::Kind::clips));
    const Uuid first = editor.browsed().front().id;
    const struct {
        const char* where;
        bool list;
        int key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"cards", false, Qt::Key_F10, Qt::ShiftModifier},
        {"cards", false, Qt::Key_Menu, {}},
        {"list", true, Qt::Key_F10, Qt::ShiftModifier},
        {"list", true, Qt::Key_Menu, {}},
    };
    for (const auto& each : cases) {
        const std::string label = std::string(each.where) + " " + QKeySequence(each.key | each.modifiers).toString().toStdString();
        editor.hold(std::nullopt);
        // The preference swaps the cards for the list. The window may do this in a later turn of
        // the event loop, so the events are run before the page is looked for.
        harness.preferences.set(BrowserView::listKey, each.list);
        QApplication::processEvents();
        QWidget* page = each.list ? static_cast<QWidget*>(window->findChild<ClipList*>())
                                  : static_cast<QWidget*>(window->findChild<ClipCards*>());
        ASSERT_TRUE(page && page->isVisible()) << label;
        page->setFocus();
        // The first clip, picked by keys.
        press(Qt::Key_End);
        // End moves off first, so Home has to do the picking itself and lands on the first clip
        // wherever the page stood.
        press(Qt::Key_Home);
        ASSERT_EQ(editor.heldClip(), first) << label;
        const ShownMenu menu = menuOpenedBy([&] { press(each.key, each.modifiers); });
        EXPECT_TRUE(menu.items.contains(QStringLiteral("New Video from Clip"))) << label;
        // At the clip's card or row.
        QRect item;
        if (auto* cards = qobject_cast<ClipCards*>(page)) {
            // The frame is in the coordinates of the whole scrolled content: toViewport() moves it
            // to the visible part, and mapToGlobal() from there to the screen, where the menu's
            // frame is measured.
            const QRectF frame = *cards->frameOf(first);
            item = QRect(cards->viewport()->mapToGlobal(cards->toViewport(frame.topLeft()).toPoint()), frame.size().toSize());
        } else {
            auto* list = static_cast<ClipList*>(page);
            const QRect row = list->visualRect(list->model()->index(0, 0));
            item = QRect(list->viewport()->mapToGlobal(row.topLeft()), row.size());
        }
        // Its corner at the item's middle, or moved just as far as the screen's edge asks.
        EXPECT_TRUE(menu.frame.contains(item.center())) << label;
    }

    // The timeline's cut, picked by a click, which gives the track the keys.
    auto* track = window->findChild<TimelineTrack*>();
    const double scale = track->scale();
    // The cut's edges are in the coordinates of the whole timeline, so the middle less the scroll
    // offset gives the place in the widget. The click goes there, 10 pixels below the top of the
    // picture row.
    const auto [left, right] = track->layout().span(0, scale);
    const double middle = (left + right) / 2 - track->offset();
    std::optional<double> pictureTop;
    for (const TimelineGeometry::Band& band : track->geometry().rows())
        if (band.row == TimelineRow::picture) pictureTop = band.top;
    ASSERT_TRUE(pictureTop);
    QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(static_cast<int>(middle), static_cast<int>(*pictureTop) + 10));
    ASSERT_EQ(editor.picked(), Pick::cut(editor.video()->cuts.front().id));
    ASSERT_EQ(window->focusWidget(), track);
    const ShownMenu menu = menuOpenedBy([&] { press(Qt::Key_F10, Qt::ShiftModifier); });
    EXPECT_FALSE(menu.items.isEmpty()) << "no menu of the picked cut";
    // The track reports the picked cut as its cursor rectangle, in its own coordinates. It is
    // asked through QWidget, where the query is public.
    const QRect picked = static_cast<QWidget*>(track)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    ASSERT_TRUE(picked.isValid());
    EXPECT_TRUE(menu.frame.contains(QRect(track->mapToGlobal(picked.topLeft()), picked.size()).center()));

    // Nothing held and nothing picked: no menu.
    editor.clear();
    // With no menu there is no loop to wait in, so menuOpenedBy() comes back with an empty list.
    const ShownMenu none = menuOpenedBy([&] { press(Qt::Key_Menu); });
    EXPECT_TRUE(none.items.isEmpty());
}

TEST_F(ProjectWindowKeysTest, TheSourceCardsAreWalkedByKeysOpenTheirMenuAtTheCardAndReturnOpensTheClipsWithTheKeys) {
    harness.finishAll();
    // Puts every source into one new group. The group is added first, since the sources take its
    // id from the end of the list.
    editor.edit("Group", [](Project& project) {
        project.groups.push_back(SourceGroup{.name = "Footage"});
        for (Source& source : project.sources) source.group = project.groups.back().id;
    });
    editor.setSidebar(SidebarPick::of(SidebarPick::Kind::sources));
    QApplication::processEvents();
    auto* cards = window->findChild<SourceCards*>();
    ASSERT_TRUE(cards && cards->isVisible());
    cards->setFocus();
    // The first source, whose two clips make a click open its clips page, held whole by the
    // arrows, which the editor would otherwise take for steps of the playhead.
    const Uuid first = editor.project().sources[0].id;
    // Down and Right together lead to the second clip, and Left from there takes hold of the
    // source as a whole.
    for (const int key : {Qt::Key_Down, Qt::Key_Right}) press(key);
    ASSERT_EQ(editor.heldClip(), editor.project().clips[1].id);
    press(Qt::Key_Left);
    ASSERT_EQ(editor.heldSource(), first);
    // Walking by the arrows only changes what is held; the page stays until Return opens another.
    ASSERT_EQ(editor.sidebar(), SidebarPick::of(SidebarPick::Kind::sources));
    const ShownMenu menu = menuOpenedBy([&] { press(Qt::Key_F10, Qt::ShiftModifier); });
    // Compared whole, so a further item or another order fails too.
    EXPECT_EQ(menu.items, (QStringList{"Show Clips", "Look Through It All", "Show in Files", "Copy ID"}));
    const QRectF frame = *cards->frameOf(first);
    EXPECT_TRUE(menu.frame.contains(cards->viewport()->mapToGlobal(cards->toViewport(frame.center()).toPoint())));

    // Return opens its clips page, which takes the keys from the page it replaces.
    press(Qt::Key_Return);
    ASSERT_EQ(editor.sidebar(), SidebarPick::ofSource(first));
    QApplication::processEvents();
    auto* clips = window->findChild<ClipCards*>();
    ASSERT_TRUE(clips && clips->isVisible());
    EXPECT_EQ(window->focusWidget(), clips);
    // Shows that the focus is of use: Right takes hold of the first clip on the new page.
    press(Qt::Key_Right);
    EXPECT_EQ(editor.heldClip(), editor.project().clips[0].id);
}

}  // namespace
}  // namespace tarvi
