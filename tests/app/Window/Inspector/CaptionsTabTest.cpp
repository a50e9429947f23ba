/*
 * Drives the captions tab against a live editor and reads the effect back from the project, the
 * caption overrides and the undo history. A row's text reaches the editor by a direct commit, by
 * keys typed into the field opened over the row, or by clicks on the row's buttons. Words belong
 * to the transcript line, while line breaks, big and hidden belong to an override kept in the open
 * video's look, so tests check both places. The fixture needs a video open, since the overrides
 * are looked up through it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Inspector/CaptionScriptDelegate.h"
#include "app/Window/Inspector/CaptionScriptModel.h"
#include "app/Window/Inspector/CaptionsTab.h"
#include "app/Window/Inspector/InspectorTesting.h"
#include "app/Window/Controls/InspectorSection.h"
#include "app/Window/FocusRing.h"
#include "app/Window/Inspector/ScriptField.h"
#include "app/Window/Inspector/StyleGallery.h"
#include "app/Window/Inspector/StylePicker.h"
#include "app/Window/Inspector/StyleSection.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

// The first video open; its first cut (0…4 s of the first source) holds two spoken lines.
class CaptionsTabTest : public testing::Test {
protected:
    // Both lines end by 3.5 s, inside the 4 s cut, so the list has two rows. The bracketed aside
    // makes the stored text of the first line differ from the text shown.
    static Project spoken() {
        Project project = smallProject();
        project.transcripts[project.sources.at(0).id] = Transcript{.lines = {
            Line{.start = 0.5, .end = 2, .text = "one [laughs] two"},
            Line{.start = 2, .end = 3.5, .text = "three four"},
        }};
        return project;
    }

    // The tab is a member and exists before this body runs, so it has to pick up the opened video
    // by itself. Size and show come before the tests because row rectangles and clicks need a
    // laid-out list.
    CaptionsTabTest() {
        editor.setOpenVideo(editor.project().videos.at(0).id);
        tab.resize(320, 600);
        tab.show();
    }

    // Looks the line up afresh on each call, so that it reads the state after an edit or an undo.
    // Keep the id rather than the reference across a change.
    const Line& firstLine() const { return editor.project().transcripts.at(source)->lines.at(0); }
    // Null means the line has no override, either because the video has no look at all or because
    // the look has no entry for this line.
    const CaptionLine* caption() const { return editor.video()->look ? editor.video()->look->captions.line(firstLine().id) : nullptr; }
    // Oldest step first, so back() is the latest one.
    std::vector<std::string> steps() const {
        std::vector<std::string> names;
        for (const auto& step : editor.history().past()) names.push_back(step.name);
        return names;
    }
    // The rectangle is in the list viewport's coordinates, which is why clicks are sent to the
    // viewport and not to the list.
    QRect rowRect(int row) const { return tab.list().visualRect(tab.model().index(row)); }

    // The order of these members matters: C++ initialises them as declared, and each later one
    // reads the harness or the editor. Destruction runs backwards, so the tab goes before the
    // editor it refers to.
    EditorHarness harness{spoken()};
    Editor& editor = *harness.editor;
    Uuid source = editor.project().sources.at(0).id;
    CaptionsTab tab{editor};
};

TEST_F(CaptionsTabTest, RowsShowTheCaptionsAsTheVideoShowsThem) {
    ASSERT_EQ(tab.model().rowCount(), 2);
    // The aside gives way to one space between the two that surrounded it, hence three spaces.
    EXPECT_EQ(tab.model().row(0).shown(), "one   two");
    EXPECT_EQ(tab.model().row(1).shown(), "three four");
    // The same row now joins its pieces with a newline, without the tab being made again.
    editor.breakCaption(firstLine().id, {"one", "two"});
    EXPECT_EQ(tab.model().row(0).shown(), "one\ntwo");

    editor.setOpenVideo(std::nullopt);
    auto* pages = tab.findChild<QStackedLayout*>();
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(tab.model().rowCount(), 0);
}

TEST_F(CaptionsTabTest, CommitsChangeWordsOrPiecesAsOneStep) {
    const CaptionScriptRow row = tab.model().row(0);
    // The same words once spaces are gone: the transcript keeps its aside, nothing changes.
    row.commit(editor, "one two");
    EXPECT_TRUE(steps().empty());
    // Blank text counts as no change: it neither empties the line nor records a step.
    row.commit(editor, "  \n\t");
    EXPECT_TRUE(steps().empty());

    // The empty line and the outer spaces are dropped, leaving the pieces "one" and "two". The
    // words are still the same, so only the override changes and the transcript keeps its aside.
    row.commit(editor, "one\n\n  two ");
    ASSERT_NE(caption(), nullptr);
    ASSERT_TRUE(caption()->pieces);
    EXPECT_EQ(caption()->pieces->size(), 2u);
    EXPECT_EQ(firstLine().text, "one [laughs] two");
    EXPECT_EQ(steps(), std::vector<std::string>{"Change Caption"});

    // The row is fetched again because the copy above dates from before the break. New words go
    // into the transcript line, and the old pieces, which no longer match them, go in the same
    // step.
    tab.model().row(0).commit(editor, "won two");
    EXPECT_EQ(firstLine().text, "won two");
    EXPECT_EQ(caption(), nullptr);
    EXPECT_EQ(steps().size(), 2u);
    // One undo has to bring back both the words and the two pieces, or the commit was split over
    // two steps.
    editor.undo();
    EXPECT_EQ(firstLine().text, "one [laughs] two");
    ASSERT_NE(caption(), nullptr);
    EXPECT_EQ(caption()->pieces->size(), 2u);
}

TEST_F(CaptionsTabTest, TheFieldBreaksLinesOnShiftReturnAndCommitsOnReturn) {
    tab.list().edit(tab.model().index(0));
    auto* field = tab.list().findChild<ScriptField*>();
    ASSERT_NE(field, nullptr);
    // The field starts from the shown text, without the aside, and not from the stored line.
    EXPECT_EQ(field->toPlainText(), "one   two");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "one");
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(field, "two");
    // Shift+Return has only put a newline into the field so far; nothing is committed until the
    // plain Return.
    EXPECT_TRUE(steps().empty());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(steps(), std::vector<std::string>{"Change Caption"});
    ASSERT_NE(caption(), nullptr);
    EXPECT_EQ(caption()->pieces->at(1).text, "two");
    // The field keeps what was typed while it has the focus.
    EXPECT_EQ(field->toPlainText(), "one\ntwo");
}

TEST_F(CaptionsTabTest, TheFieldShowsEveryLineOfTheCaptionAndGrowsDownwards) {
    editor.correct(firstLine().id, source,
                   "So the plan for today is to pull every nail out of these pallets before we cut a single board");
    tab.list().edit(tab.model().index(0));
    QApplication::processEvents();
    auto* field = tab.list().findChild<ScriptField*>();
    ASSERT_NE(field, nullptr);
    const int line = field->fontMetrics().lineSpacing();
    // Events are processed first so that the row's new height is laid out before it is measured.
    // The field must be tall enough for its wrapped lines without scrolling, and must end above
    // the second row. Field and row rectangles share the viewport's coordinates, so they compare
    // directly.
    const auto showsAll = [&] {
        QApplication::processEvents();
        EXPECT_GE(laidLines(*field), 2);
        EXPECT_GE(field->viewport()->height(), laidLines(*field) * line) << laidLines(*field) << " lines";
        EXPECT_EQ(field->verticalScrollBar()->value(), 0) << "the first line stays in sight";
        // The row holds the field, and the next row starts below it.
        EXPECT_LE(field->geometry().bottom(), rowRect(1).top());
    };
    showsAll();
    const int before = laidLines(*field);
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, " because the saw blade will not survive otherwise, and we have only the one");
    // Without this the second check could pass on an unchanged height; the typed words must really
    // wrap onto a further line.
    EXPECT_GT(laidLines(*field), before);
    showsAll();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(steps().back(), "Change Caption");
}

// On a pane as short as a laptop's, the open style gallery stands at its full height and the tab
// scrolls as a whole: nothing in it is squeezed, and the script at its end shows whole.
TEST_F(CaptionsTabTest, AShortPaneScrollsAsAWholeSqueezingNothing) {
    tab.resize(320, 330);
    StyleSection& section = *tab.styleSection();
    section.picker().setOpen(true);
    const StyleGallery& gallery = *section.picker().gallery();
    // Heights are read only once the gallery has stopped drawing.
    ASSERT_TRUE(waitFor([&] { return !gallery.drawing(); }));
    EXPECT_EQ(gallery.height(), gallery.heightForWidth(gallery.width()));
    const QWidget& header = *section.adjust().header();
    EXPECT_GE(header.height(), header.sizeHint().height());
    // One scroll area holds them all; the gallery has none of its own.
    const auto scrolledIn = [](const QWidget& inside) -> QScrollArea* {
        // Starts at the parent and returns the nearest QScrollArea around the widget. A QListView
        // scrolls too but is not a QScrollArea, so it cannot be taken for the shared one.
        for (QWidget* outer = inside.parentWidget(); outer; outer = outer->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(outer)) return scroll;
        return nullptr;
    };
    QScrollArea* scroll = scrolledIn(tab.list());
    ASSERT_NE(scroll, nullptr) << "the script does not scroll with the style section";
    EXPECT_EQ(scrolledIn(gallery), scroll);
    QScrollBar& bar = *scroll->verticalScrollBar();
    // A maximum of 0 would mean that everything fits, and the checks after scrolling would prove
    // nothing.
    ASSERT_GT(bar.maximum(), 0) << "the tab does not scroll";
    // Scrolled to its end, the script shows whole, both its rows in sight.
    bar.setValue(bar.maximum());
    QApplication::processEvents();
    const QListView& list = tab.list();
    EXPECT_GE(list.height(), list.sizeHint().height());
    EXPECT_EQ(FocusRing::frameOf(list).size(), list.size());
    // The second row ends inside the list's own viewport, so the list needs no scrolling of its
    // own.
    EXPECT_LE(rowRect(1).bottom(), list.viewport()->height());
    section.picker().setOpen(false);
}

TEST_F(CaptionsTabTest, BigAndHiddenButtonsFlipTheirMarks) {
    const QRect row = rowRect(0);
    QTest::mouseClick(tab.list().viewport(), Qt::LeftButton, {}, CaptionScriptDelegate::bigButton(row).center());
    // The line had no override before; the first click makes one.
    ASSERT_NE(caption(), nullptr);
    EXPECT_EQ(caption()->big, true);
    EXPECT_TRUE(tab.model().row(0).big());
    QTest::mouseClick(tab.list().viewport(), Qt::LeftButton, {}, CaptionScriptDelegate::bigButton(row).center());
    // The only mark unset: the override goes.
    EXPECT_EQ(caption(), nullptr);
    // The row's rectangle is asked for again, in case the flips changed the row's height.
    QTest::mouseClick(tab.list().viewport(), Qt::LeftButton, {}, CaptionScriptDelegate::hiddenButton(rowRect(0)).center());
    EXPECT_EQ(caption()->hidden, true);
    // Switching big off is a step of its own under the same name as switching it on.
    EXPECT_EQ(steps(), (std::vector<std::string>{"Big", "Big", "Hide"}));
    // No field was opened by the buttons.
    EXPECT_EQ(tab.list().findChild<ScriptField*>(), nullptr);
}

TEST_F(CaptionsTabTest, ABigLineIsBoldAndAHiddenOneDimInItsField) {
    editor.changeCaption(firstLine().id, "Big", [](CaptionLine& line) { line.big = true; });
    editor.changeCaption(firstLine().id, "Hide", [](CaptionLine& line) { line.hidden = true; });
    tab.list().edit(tab.model().index(0));
    QApplication::processEvents();
    const auto* field = tab.list().findChild<ScriptField*>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->font().bold());
    EXPECT_EQ(field->palette().color(QPalette::Text), Theme::tertiary());
}

// Resetting a model makes Qt's item views close their open editors, so a change to one row must
// reach the list without a reset, or typing in another row would be cut off.
TEST_F(CaptionsTabTest, AProjectChangeKeepsTheOpenField) {
    tab.list().edit(tab.model().index(1));
    auto* field = tab.list().findChild<ScriptField*>();
    ASSERT_NE(field, nullptr);
    editor.changeCaption(firstLine().id, "Big", [](CaptionLine& caption) { caption.big = true; });
    EXPECT_EQ(tab.list().findChild<ScriptField*>(), field);
}

}  // namespace
}  // namespace tarvi
