/*
 * Tests the tool row above the timeline: its length text, its video and picks menus, its tool
 * buttons and switches, its toasts and the look button. Each test acts on the row or on the editor
 * behind it and checks the other side, so a click must change the editor and a change in the
 * editor must show in the row. Toast times run on the harness clock, which moves only when a test
 * advances it. Menus are read after announcing that they are about to open, without showing them
 * on the screen.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "app/Editor/Keys.h"
#include "app/Support/EditorHarness.h"
#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Controls/IconButton.h"
#include "app/Window/ProjectWindowController.h"
#include "app/Window/Timeline/LookButton.h"
#include "app/Window/Timeline/ToastTimer.h"
#include "app/Window/Timeline/ToolRow.h"
#include "core/Transcription/Whisper.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// The tool row on an editor of the small project (two videos of three cuts, none open), with key
// bindings of its own.
class ToolRowTest : public testing::Test {
protected:
    // The row holds on to the editor, keys and preferences made before it. It is shown because
    // several tests ask whether a child is visible, which is false for children of a hidden
    // parent.
    ToolRowTest() : keys(h.preferences), row(*h.editor, keys, h.preferences) {
        row.resize(1200, ToolRow::rowHeight);
        row.show();
    }

    Editor& editor() { return *h.editor; }
    template <class T>
    T& child(const char* name) {
        auto* found = row.findChild<T*>(QLatin1String(name));
        // Throwing names the child that is absent and ends the test there, where a null reference
        // would crash the whole run.
        if (!found) throw std::runtime_error(std::string("no ") + name);
        return *found;
    }
    QToolButton& menuButton(const char* name) { return child<QToolButton>(name); }
    // The items of a menu as it opens.
    std::vector<QString> titles(const char* menu) {
        std::vector<QString> texts;
        // Emitted by hand so that a menu filled on opening has its current items without a popup,
        // which would wait for input.
        emit menuButton(menu).menu()->aboutToShow();
        // Separators come out as empty texts, which is why the expected lists hold empty strings.
        for (QAction* action : menuButton(menu).menu()->actions()) texts.push_back(action->text());
        return texts;
    }
    // The title must match the whole item text, with the key in brackets. It returns right after
    // the trigger, so the loop does not go on over a menu that the action may have changed.
    void trigger(const char* menu, const QString& title) {
        emit menuButton(menu).menu()->aboutToShow();
        for (QAction* action : menuButton(menu).menu()->actions())
            if (action->text() == title) return action->trigger();
        ADD_FAILURE() << "no item " << title.toStdString();
    }
    // Reads the first video from the project, so it works whether or not that video is open.
    std::vector<Pick> twoCuts() {
        const auto& cuts = editor().project().videos[0].cuts;
        return {Pick::cut(cuts[0].id), Pick::cut(cuts[1].id)};
    }

    // The harness comes first because the keys and the row are built from it; being destroyed in
    // reverse, the row goes before the editor it shows.
    EditorHarness h;
    Keys keys;
    ToolRow row;
};

TEST(ToolRowText, TheLengthReadsInSecondsBelowAMinuteAndAsAClockFromOne) {
    struct Case {
        double length;
        std::size_t cuts;
        const char* text;
    };
    // The form is chosen by the length before rounding: 59.96 is below a minute, so it stays in
    // seconds and reads 60.0 s, while 60 turns into 1:00. 3725 s is 1 h, 2 min and 5 s. An endless
    // length reads as a dash, yet its cuts are still counted.
    for (const Case& c : {Case{0, 0, "0.0 s · 0 cuts"}, Case{12.34, 1, "12.3 s · 1 cut"},
                          Case{59.96, 2, "60.0 s · 2 cuts"}, Case{60, 2, "1:00 · 2 cuts"},
                          Case{3725, 40, "1:02:05 · 40 cuts"}, Case{std::numeric_limits<double>::infinity(), 3, "— · 3 cuts"}})
        EXPECT_EQ(ToolRow::lengthText(c.length, c.cuts), QString::fromUtf8(c.text));
}

TEST(ToolRowText, AToastShowsForItsCharactersAsTheEyeCountsThem) {
    struct Case {
        QString text;
        qsizetype characters;
        double seconds;
    };
    // The times fit one second for every 18 characters, 72 giving 4 s and 90 giving 5 s, with 2.2
    // s as the least: 20 characters would come to only about 1.1 s. The last text has six code
    // points but counts as three characters.
    for (const Case& c : {Case{QString(20, u'a'), 20, 2.2}, Case{QString(72, u'a'), 72, 4},
                          Case{QString(90, u'a'), 90, 5},
                          // An accent written as a second code point, a toned hand and a flag.
                          Case{QStringLiteral("e\u0301\U0001F44D\U0001F3FD\U0001F1EB\U0001F1F7"), 3, 2.2}}) {
        EXPECT_EQ(ToastTimer::characters(c.text), c.characters) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(ToastTimer::seconds(c.text), c.seconds);
    }
}

TEST_F(ToolRowTest, WithoutAVideoTheMenuStillListsTheVideos) {
    editor().setOpenVideo(std::nullopt);
    EXPECT_EQ(menuButton("VideoMenu").text(), "No Video");
    EXPECT_TRUE(menuButton("VideoMenu").toolTip().isEmpty());
    EXPECT_FALSE(child<QWidget>("Length").isVisible());
    EXPECT_EQ(titles("VideoMenu"), (std::vector<QString>{"Video 1", "Video 2", "", "New Video…"}));
}

TEST_F(ToolRowTest, ChoosingAVideoOpensItAtItsStartAndLetsThePicksGo) {
    editor().setOpenVideo(editor().project().videos[0].id);
    // These picks belong to the first video, so opening the second must drop them.
    editor().setPicks(twoCuts());
    trigger("VideoMenu", "Video 2");
    EXPECT_EQ(editor().openVideo(), editor().project().videos[1].id);
    EXPECT_TRUE(editor().timelinePicks().empty());
    EXPECT_EQ(menuButton("VideoMenu").text(), "Video 2");
    EXPECT_EQ(menuButton("VideoMenu").toolTip(), "V2 · 9:16");
    EXPECT_EQ(child<QLabel>("Length").text(), "12.0 s · 3 cuts");
}

// A long title would widen the row, and with it the window, past a laptop's screen.
TEST_F(ToolRowTest, ALongTitleIsCutShortInTheMenuAndReadWholeInItsTooltip) {
    QString title;
    while (title.size() < 200) title += QStringLiteral("a rather long title ");
    // The phrase has 20 characters, so ten of them already make 200; the cut keeps that length if
    // the phrase is changed.
    title.truncate(200);
    editor().edit("Rename", [&title](Project& project) { project.videos[0].title = title.toStdString(); });
    editor().setOpenVideo(editor().project().videos[0].id);
    const QToolButton& menu = menuButton("VideoMenu");
    EXPECT_TRUE(menu.text().endsWith(u'…'));
    // The minimum size hint is what a layout will not go below, so this bound matters more than
    // the width at the moment.
    EXPECT_LT(menu.minimumSizeHint().width(), 420);
    EXPECT_EQ(menu.toolTip(), title + QStringLiteral("\nV1 · 9:16"));
}

TEST_F(ToolRowTest, ThePicksMenuShowsForTwoPicksAndNamesTheBoundKey) {
    editor().setOpenVideo(editor().project().videos[0].id);
    // One pick is not enough for the menu to appear; it needs the second one set below.
    editor().setPicks({twoCuts()[0]});
    EXPECT_FALSE(menuButton("PicksMenu").isVisible());
    editor().setPicks(twoCuts());
    EXPECT_TRUE(menuButton("PicksMenu").isVisible());
    EXPECT_EQ(menuButton("PicksMenu").text(), "2 Selected");
    EXPECT_EQ(menuButton("PicksMenu").toolTip(), "Picked on the timeline with Ctrl or Shift or a box");
    EXPECT_EQ(titles("PicksMenu"), (std::vector<QString>{"Delete 2 Items (Backspace)", "Let Go (Esc)", "",
                                                        "Ask AI About These…", "Copy Prompt"}));
    // Binding another key must reach the item text the next time the menu opens, with the letter
    // in upper case.
    keys.bind(Command::remove, "x");
    EXPECT_EQ(titles("PicksMenu")[0], "Delete 2 Items (X)");
    trigger("PicksMenu", "Let Go (Esc)");
    EXPECT_TRUE(editor().timelinePicks().empty());
    EXPECT_FALSE(menuButton("PicksMenu").isVisible());
}

TEST_F(ToolRowTest, ToolButtonsShowTheirKeysAndSelectTheirTool) {
    auto& select = child<QAbstractButton>("Tool.Select");
    auto& blade = child<QAbstractButton>("Tool.Blade");
    EXPECT_EQ(select.toolTip(), "Select (A)");
    EXPECT_EQ(blade.toolTip(), "Blade (B)");
    // Unlike the menu items, a tooltip is read directly, so it must already have changed when the
    // key is bound.
    keys.bind(Command::select, "space");
    EXPECT_EQ(select.toolTip(), "Select (Space)");
    // The point lies at the very corner of the button, so the whole area has to take the click,
    // not just the icon.
    QTest::mouseClick(&blade, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(editor().tool(), Tool::blade);
    QTest::mouseClick(&select, Qt::LeftButton, Qt::NoModifier, QPoint(33, 19));
    EXPECT_EQ(editor().tool(), Tool::select);
}

TEST_F(ToolRowTest, SwitchesFlipTheEditorsSettingsAndNameTheirKeys) {
    auto& headers = child<IconButton>("Headers");
    auto& skimming = child<IconButton>("Skimming");
    auto& snapping = child<IconButton>("Snapping");
    // Read from the editor instead of assumed, so the test holds whichever way the headers start.
    const bool shown = editor().headers();
    EXPECT_EQ(headers.toolTip(), shown ? "Hide Track Headers" : "Show Track Headers");
    QTest::mouseClick(&headers, Qt::LeftButton);
    EXPECT_EQ(editor().headers(), !shown);
    // The button's lit state must agree with the editor after the click, not just the setting
    // itself.
    EXPECT_EQ(headers.on(), !shown);
    EXPECT_EQ(skimming.toolTip(), "Skimming (S)");
    EXPECT_EQ(snapping.toolTip(), "Snapping (N); hold Alt to go without for one drag");
    const bool snaps = editor().snapping();
    QTest::mouseClick(&snapping, Qt::LeftButton);
    EXPECT_EQ(editor().snapping(), !snaps);
    EXPECT_EQ(child<QWidget>("Zoom").toolTip(), "Zoom (Ctrl+= Ctrl+-, Shift+Z to fit)");
}

TEST_F(ToolRowTest, AToastClearsAfterItsTimeAndANewerOneRunsItsOwn) {
    auto& toast = child<ElidedLabel>("Toast");
    editor().setToast(QString(20, u'a'));
    EXPECT_TRUE(toast.isVisible());
    EXPECT_EQ(toast.text(), QString(20, u'a'));
    // Twenty characters show for 2.2 s: at 2.15 s the toast is still there, and at 2.25 s it is
    // gone.
    h.clock.advance(2.15);
    EXPECT_TRUE(editor().toast());
    h.clock.advance(0.1);
    EXPECT_FALSE(editor().toast());
    EXPECT_FALSE(toast.isVisible());

    // A second toast 1 s after the first stays its own full time.
    editor().setToast(QString(72, u'b'));
    h.clock.advance(1);
    editor().setToast(QString(72, u'c'));
    // This is 4.95 s after the first toast, whose 4 s ended long ago, and 3.95 s after the second.
    // If the first timer were still running, it would have cleared the newer text by now.
    h.clock.advance(3.95);
    EXPECT_EQ(editor().toast(), QString(72, u'c'));
    h.clock.advance(0.1);
    EXPECT_FALSE(editor().toast());

    // The same text again keeps its time running.
    editor().setToast(QStringLiteral("Nothing to undo"));
    h.clock.advance(2);
    editor().setToast(QStringLiteral("Nothing to undo"));
    // The text is short, so it gets the least time of 2.2 s. 2.25 s have passed since it was first
    // set; had the second call started the time afresh, only 0.25 s would have gone by and the
    // toast would still be showing.
    h.clock.advance(0.25);
    EXPECT_FALSE(editor().toast());
}

TEST_F(ToolRowTest, TheMissingWhisperToastShowsWholeAcrossAWindowOfTheStandardWidth) {
    // Declared before the two environment changes, so the folder outlives them. With PATH and HOME
    // both pointing into an empty folder, a Whisper installed on the machine running the test is
    // not found there.
    TemporaryFolder nowhere;
    const ScopedEnvironment path("PATH", nowhere.path().string());
    const ScopedEnvironment home("HOME", nowhere.path().string());
    const std::optional<std::string> missing = Whisper::missing();
    ASSERT_TRUE(missing);
    editor().setOpenVideo(editor().project().videos[0].id);
    row.resize(ProjectWindowController::kSize.width(), ToolRow::rowHeight);
    editor().setToast(QString::fromStdString(*missing));
    // A layout normally waits for the event loop; activating it now gives the label its final
    // width before the text is measured.
    row.layout()->activate();
    const auto& toast = child<ElidedLabel>("Toast");
    // The shown text is the one after shortening, so being equal to the full text means nothing
    // was cut off.
    EXPECT_EQ(toast.shownText(), toast.text());
}

TEST_F(ToolRowTest, AToastStillShowingWhenTheRowLeavesIsCleared) {
    editor().setToast(QStringLiteral("Moved"));
    row.hide();
    EXPECT_FALSE(editor().toast());
}

TEST_F(ToolRowTest, TheLookButtonOpensAndClosesTheLookForm) {
    auto& look = child<LookButton>("LookButton");
    QTest::mouseClick(&look.button(), Qt::LeftButton);
    EXPECT_TRUE(look.open());
    EXPECT_TRUE(look.popup().isVisible());
    EXPECT_TRUE(look.button().on());
    QTest::mouseClick(&look.button(), Qt::LeftButton);
    EXPECT_FALSE(look.open());
    EXPECT_FALSE(look.popup().isVisible());
    // Closed from outside, the next press opens it again.
    QTest::mouseClick(&look.button(), Qt::LeftButton);
    // The button must notice that the form went away by itself. If it still took the form for
    // open, the next press would only close it and a second one would be needed.
    look.popup().close();
    EXPECT_FALSE(look.open());
    QTest::mouseClick(&look.button(), Qt::LeftButton);
    EXPECT_TRUE(look.open());
}

}  // namespace
}  // namespace tarvi
