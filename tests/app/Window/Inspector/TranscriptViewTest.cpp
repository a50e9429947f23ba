#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/Support/EditorHarness.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Browser/RowList.h"
#include "app/Window/Controls/GrowingField.h"
#include "app/Window/Inspector/FoundLines.h"
#include "app/Window/Inspector/InspectorTesting.h"
#include "app/Window/Inspector/TranscriptLines.h"
#include "app/Window/Inspector/TranscriptNotes.h"
#include "app/Window/Inspector/TranscriptView.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

using Content = TranscriptView::Content;

// "stream.mp4" says five lines, the third gone: 0–2, 3–5, (6–8), 9–11, 12–14. Clip C1 covers
// 0–10 and C2, overlapping it, 8–20; a second source "quiet.mp4" has clip C3 and no transcript.
struct ViewFixture {
    Project project;
    Uuid stream;
    Uuid quiet;
    std::vector<Uuid> lines;
    std::vector<Uuid> clips;

    ViewFixture() {
        for (const char* path : {"/f/stream.mp4", "/f/quiet.mp4"}) {
            Source source;
            source.path = path;
            source.length = 100;
            project.sources.push_back(source);
        }
        stream = project.sources[0].id;
        quiet = project.sources[1].id;
        Transcript said;
        const std::vector<std::tuple<double, double, const char*, bool>> spoken{
            {0, 2, "Hello there", false}, {3, 5, "the second line", false}, {6, 8, "gone words", true},
            {9, 11, "fourth line", false}, {12, 14, "fifth line", false}};
        for (const auto& [start, end, text, gone] : spoken) {
            Line line{.start = start, .end = end, .text = text};
            if (gone) line.gone = true;
            lines.push_back(line.id);
            said.lines.push_back(line);
        }
        project.transcripts.emplace(stream, said);
        const std::vector<std::tuple<Uuid, double, double>> spans{{stream, 0, 10}, {stream, 8, 20}, {quiet, 0, 5}};
        for (const auto& [source, start, end] : spans) {
            Clip clip{.number = static_cast<std::int64_t>(clips.size() + 1), .source = source, .start = start, .end = end};
            clips.push_back(clip.id);
            project.clips.push_back(clip);
        }
        project.lastClip = 3;
    }
};

class TranscriptViewTest : public testing::Test {
protected:
    TranscriptViewTest() {
        // The files are taken as present, so that the source viewer loads them.
        editor.setMissing({});
        view.resize(320, 600);
        view.show();
    }
    // The ids of the listed lines, top to bottom.
    std::vector<Uuid> listed() const {
        std::vector<Uuid> ids;
        for (int row = 0; row < lines().rowCount(); ++row) ids.push_back(lines().lineAt(row).id);
        return ids;
    }
    TranscriptLines& lines() const { return view.lines(); }
    // Clicks a listed line in the list, with Shift held or not.
    void clickLine(const Uuid& line, bool shift = false) {
        harness.ui.held.shift = shift;
        const auto row = lines().rowOf(line);
        ASSERT_TRUE(row) << "line not listed";
        QTest::mouseClick(lines().viewport(), Qt::LeftButton, {},
                          lines().visualRect(lines().model()->index(*row, 0)).center());
        harness.ui.held.shift = false;
    }

    ViewFixture fixture;
    EditorHarness harness{fixture.project};
    Editor& editor = *harness.editor;
    TranscriptView view{editor, harness.preferences};
};

TEST_F(TranscriptViewTest, TwoCharactersSearchEveryTranscriptAndOneShowsTheLines) {
    EXPECT_EQ(view.content(), Content::nothing);
    editor.hold(fixture.clips[0]);
    EXPECT_EQ(view.content(), Content::source);
    EXPECT_EQ(listed(), (std::vector{fixture.lines[0], fixture.lines[1], fixture.lines[3], fixture.lines[4]}));

    const struct {
        QString find;
        Content content;
        int found;
    } cases[] = {
        {QStringLiteral("l"), Content::source, 0},
        {QStringLiteral("LI"), Content::found, 3},
        {QStringLiteral("gone"), Content::found, 1},  // gone lines are found, though not listed
        {QStringLiteral("  "), Content::found, 0},
        {QStringLiteral("👍🏽"), Content::source, 0},  // one character of two scalars
        {QStringLiteral("f"), Content::source, 0},
    };
    for (const auto& each : cases) {
        view.findField().setText(each.find);
        EXPECT_EQ(view.content(), each.content) << each.find.toStdString();
        if (each.content == Content::found) {
            EXPECT_EQ(view.found().rowCount(), each.found) << each.find.toStdString();
        }
    }
    view.findField().setText(QStringLiteral("nothing like it"));
    EXPECT_EQ(view.found().emptyText(), QStringLiteral("Not found"));
    EXPECT_EQ(view.found().rowCount(), 0);
}

TEST_F(TranscriptViewTest, AFoundLineHoldsTheFirstClipThatCoversIt) {
    view.findField().setText(QStringLiteral("fourth"));
    ASSERT_EQ(view.found().rowCount(), 1);
    view.found().click(0);
    // 9 s lies in C1 (0–10) and C2 (8–20): the first in the project is held, at the line's start.
    ASSERT_TRUE(editor.heldClip());
    EXPECT_EQ(*editor.heldClip(), fixture.clips[0]);
    EXPECT_DOUBLE_EQ(editor.source().time(), 9);
    EXPECT_EQ(view.findField().text(), QStringLiteral("fourth"));
    EXPECT_EQ(view.content(), Content::found);

    // A line no clip covers holds nothing.
    editor.edit("Move", [&](Project& project) { project.clips.clear(); });
    editor.hold(std::nullopt);
    view.findField().setText(QStringLiteral("fifth"));
    view.found().click(0);
    EXPECT_FALSE(editor.heldClip());
}

// A found line holding a word longer than the pane is wide wraps inside the pane over two lines at
// most, the second ending in an ellipsis, and the row's tooltip holds the whole line; a short line
// shows whole, with no tooltip.
TEST_F(TranscriptViewTest, AFoundLineShowsAtMostTwoLinesAndTheWholeLineInItsTooltip) {
    const QString longLine = QStringLiteral("See ") + QString(200, u'w') + QStringLiteral(" now");
    editor.correct(fixture.lines[1], fixture.stream, longLine.toStdString());
    FoundLines& found = view.found();
    const QFontMetrics metrics(Theme::font());
    const struct {
        QString find;
        QString line;
        bool cut;
    } cases[] = {{QStringLiteral("now"), longLine, true}, {QStringLiteral("Hello"), QStringLiteral("Hello there"), false}};
    for (const auto& each : cases) {
        const std::string what = each.find.toStdString();
        view.findField().setText(each.find);
        QApplication::processEvents();
        ASSERT_EQ(found.rowCount(), 1) << what;
        const QStringList shown = found.shownWords(0);
        ASSERT_FALSE(shown.isEmpty()) << what;
        EXPECT_LE(shown.size(), 2) << what;
        const int room = found.viewport()->width() - 2 * RowList::inset;
        for (const QString& line : shown) EXPECT_LE(metrics.horizontalAdvance(line), room) << what;
        QString read = shown.join(u' ');
        EXPECT_EQ(read.endsWith(u'…'), each.cut) << what;
        if (each.cut) read.chop(1);
        EXPECT_TRUE(each.line.startsWith(read)) << what << ": " << read.toStdString();
        EXPECT_EQ(read == each.line, !each.cut) << what;

        const QRect row = found.visualRect(found.model()->index(0, 0));
        EXPECT_LT(row.height(), 3 * metrics.lineSpacing() + QFontMetrics(Theme::small()).lineSpacing()) << what;
        QHelpEvent rest(QEvent::ToolTip, row.center(), found.viewport()->mapToGlobal(row.center()));
        QApplication::sendEvent(found.viewport(), &rest);
        EXPECT_EQ(rest.isAccepted(), each.cut) << what << ": a tooltip was shown";
        if (each.cut) {
            EXPECT_EQ(QToolTip::text(), each.line) << what;
        }
    }
}

TEST_F(TranscriptViewTest, TheCurrentLineIsTheLastStartedAndStaysThroughAPause) {
    editor.hold(fixture.clips[0]);
    const struct {
        double time;
        std::optional<Uuid> current;
    } cases[] = {
        {0, fixture.lines[0]},   {2.5, fixture.lines[0]},  // in the pause after the first line
        {3, fixture.lines[1]},   {6.5, fixture.lines[2]},  // a gone line is current, though not listed
        {9.5, fixture.lines[3]},
    };
    for (const auto& each : cases) {
        editor.source().seek(each.time);
        EXPECT_EQ(lines().current(), each.current) << each.time;
    }
}

TEST_F(TranscriptViewTest, TheListFollowsTheCurrentLineOnlyWhenItChanges) {
    view.resize(200, 100);
    editor.hold(fixture.clips[0]);
    editor.source().seek(0.5);
    QCoreApplication::processEvents();
    QScrollBar& bar = *lines().verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    bar.setValue(bar.maximum());
    // A change elsewhere in the project leaves the list where the user put it.
    editor.setLanguage("en");
    editor.source().seek(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.value(), bar.maximum());
    // A new current line comes back into view, by an animated scroll.
    editor.source().seek(3.5);
    EXPECT_TRUE(waitFor([&] { return bar.value() < bar.maximum(); }));
}

TEST_F(TranscriptViewTest, LinesAreMarkedWithAHundredthToSpare) {
    editor.hold(fixture.clips[0]);
    const Line& second = editor.project().transcripts.at(fixture.stream)->lines[1];  // 3–5
    const struct {
        double lower, upper;
        bool marked;
    } cases[] = {
        {3, 5, true}, {3.005, 4.995, true}, {3.02, 5, false}, {3, 4.98, false}, {0, 10, true},
    };
    for (const auto& each : cases) {
        editor.setRange(TimeRange{each.lower, each.upper});
        EXPECT_EQ(lines().marked(second), each.marked) << each.lower << "–" << each.upper;
    }
}

TEST_F(TranscriptViewTest, MarkedRowsTakeThePickedColourOverTheCurrentOne) {
    editor.hold(fixture.clips[0]);
    editor.source().seek(3.5);
    const QRect row = lines().visualRect(lines().model()->index(1, 0));
    const QPoint inside(row.right() - 3, row.center().y());
    const auto colourAt = [&] { return lines().viewport()->grab().toImage().pixelColor(inside); };
    const QColor current = colourAt();
    editor.setRange(TimeRange{3, 5});
    const QColor marked = colourAt();
    editor.setRange(std::nullopt);
    editor.source().seek(0.5);
    const QColor plain = colourAt();
    EXPECT_NE(current, plain);
    EXPECT_NE(marked, plain);
    EXPECT_NE(marked, current);
}

// How far the brightest pixel of a listed row rises from the row's background towards white, 0 to
// 1: its words' colour where a letter covers whole pixels (the times beside them are dimmer still).
double brightestWords(const TranscriptLines& list, int row) {
    const QImage shot = list.viewport()->grab().toImage();
    const QRect box = list.visualRect(list.model()->index(row, 0)) & shot.rect();
    const int background = qGray(shot.pixel(box.right() - 2, box.center().y()));
    int brightest = background;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) brightest = std::max(brightest, qGray(shot.pixel(x, y)));
    return background >= 255 ? 0 : double(brightest - background) / (255 - background);
}

TEST_F(TranscriptViewTest, LinesOfTheHeldClipAreBrightAndTheOthersDim) {
    // C1 holds 0–10 s: the lines starting at 0, 3 and 9 s are in it, the one at 12 s is not.
    editor.hold(fixture.clips[0]);
    ASSERT_EQ(listed(), (std::vector{fixture.lines[0], fixture.lines[1], fixture.lines[3], fixture.lines[4]}));
    std::vector<double> lift;
    for (int row = 0; row < lines().rowCount(); ++row) lift.push_back(brightestWords(lines(), row));
    // White text at the theme's strengths, with room for how much of a pixel a letter covers.
    const double bright = Theme::text().alphaF();
    const double dim = Theme::secondary().alphaF();
    for (int row : {0, 1, 2}) {
        EXPECT_GT(lift[row], (bright + dim) / 2) << "row " << row;
        EXPECT_GT(lift[row], lift[3] + (bright - dim) / 2) << "row " << row;
    }
    EXPECT_LT(lift[3], (bright + dim) / 2);
    EXPECT_GT(lift[3], dim * 0.8);

    // Holding the other clip turns it round: C2 (8–20 s) holds the lines at 9 and 12 s.
    editor.hold(fixture.clips[1]);
    EXPECT_LT(brightestWords(lines(), 0), (bright + dim) / 2);
    EXPECT_GT(brightestWords(lines(), 3), (bright + dim) / 2);
}

TEST_F(TranscriptViewTest, ShiftClickMarksTheRunFromTheAnchor) {
    editor.hold(fixture.clips[0]);
    const auto& l = fixture.lines;

    // Without an anchor a Shift-click is a plain click that sets it.
    clickLine(l[3], true);
    EXPECT_EQ(lines().anchor(), l[3]);
    EXPECT_FALSE(editor.range());

    // Upwards to the first line: the gone line between is left out, the range spans the run.
    clickLine(l[0], true);
    ASSERT_TRUE(editor.range());
    EXPECT_EQ(*editor.range(), (TimeRange{0, 11}));
    EXPECT_DOUBLE_EQ(editor.source().time(), 0);
    EXPECT_EQ(lines().anchor(), l[3]);

    // On the anchor itself: that line alone.
    clickLine(l[3], true);
    EXPECT_EQ(*editor.range(), (TimeRange{9, 11}));
    EXPECT_EQ(editor.focus(), Viewer::source);
}

TEST_F(TranscriptViewTest, AShiftClickAfterTheAnchorWentActsAsAPlainClick) {
    editor.hold(fixture.clips[0]);
    clickLine(fixture.lines[1]);
    editor.edit("Take Out", [&](Project& project) {
        project.transcripts.at(fixture.stream).edit().lines[1].gone = true;
    });
    clickLine(fixture.lines[4], true);
    EXPECT_FALSE(editor.range());
    EXPECT_EQ(lines().anchor(), fixture.lines[4]);
}

TEST_F(TranscriptViewTest, AnUnsoundRunMarksNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double start, end;
    } cases[] = {{nan, 5}, {3, std::numeric_limits<double>::infinity()}, {12.5, 12}};
    for (const auto& each : cases) {
        // The third line gets the times; the run from the first line down to it is Shift-clicked.
        editor.edit("Retime", [&](Project& project) {
            Line& line = project.transcripts.at(fixture.stream).edit().lines[1];
            line.start = each.start;
            line.end = each.end;
            project.transcripts.at(fixture.stream).edit().lines[0].end = 1;
        });
        editor.hold(fixture.clips[0]);
        lines().click(1, false);
        lines().click(1, true);
        EXPECT_FALSE(editor.range()) << each.start << "–" << each.end;
    }
}

TEST_F(TranscriptViewTest, APlainClickSeeksInsideTheHeldClipElseHoldsTheCoveringOne) {
    editor.hold(fixture.clips[1]);  // 8–20
    editor.setFocus(Viewer::video);
    clickLine(fixture.lines[4]);  // 12 s, inside the held clip
    EXPECT_EQ(*editor.heldClip(), fixture.clips[1]);
    EXPECT_DOUBLE_EQ(editor.source().time(), 12);
    EXPECT_EQ(editor.focus(), Viewer::source);

    clickLine(fixture.lines[1]);  // 3 s: outside, inside C1
    EXPECT_EQ(*editor.heldClip(), fixture.clips[0]);
    EXPECT_DOUBLE_EQ(editor.source().time(), 3);
    EXPECT_EQ(lines().anchor(), fixture.lines[1]);
}

TEST_F(TranscriptViewTest, ACorrectionWritesOnlyWhenSubmitted) {
    editor.hold(fixture.clips[0]);
    const std::size_t steps = editor.history().past().size();
    lines().correct(fixture.lines[1]);
    GrowingField* field = lines().correctionField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QStringLiteral("the second line"));

    // Unchanged: no step.
    lines().submitCorrection();
    EXPECT_FALSE(lines().editing());
    EXPECT_EQ(editor.history().past().size(), steps);

    // Escape closes without writing; a project change meanwhile keeps the field and its text.
    lines().correct(fixture.lines[1]);
    field = lines().correctionField();
    field->setText(QStringLiteral("typed"));
    editor.setLanguage("en");
    ASSERT_EQ(lines().correctionField(), field);
    EXPECT_EQ(field->text(), QStringLiteral("typed"));
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(lines().editing());
    EXPECT_EQ(editor.project().transcripts.at(fixture.stream)->lines[1].text, "the second line");

    lines().correct(fixture.lines[1]);
    lines().correctionField()->setText(QStringLiteral("  the 2nd line "));
    QTest::keyClick(lines().correctionField(), Qt::Key_Return);
    EXPECT_EQ(editor.project().transcripts.at(fixture.stream)->lines[1].text, "the 2nd line");
    EXPECT_EQ(lastStep(editor), "Correct Line");
}

TEST_F(TranscriptViewTest, ADoubleClickCorrectsTheLineFirstClickedThoughTheListScrolledBetweenTheClicks) {
    view.resize(200, 100);
    editor.hold(fixture.clips[0]);
    QCoreApplication::processEvents();
    QScrollBar& bar = *lines().verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    bar.setValue(0);
    QWidget& area = *lines().viewport();
    const QPoint at = lines().visualRect(lines().model()->index(0, 0)).center();
    QTest::mousePress(&area, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&area, Qt::LeftButton, {}, at);
    // The first click moved the playhead; the list recentred under the pointer.
    bar.setValue(bar.maximum());
    ASSERT_NE(lines().indexAt(at).row(), 0) << "no other line came under the pointer";
    QMouseEvent second(QEvent::MouseButtonDblClick, at, area.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&area, &second);
    QTest::mouseRelease(&area, Qt::LeftButton, {}, at);
    EXPECT_EQ(lines().editing(), fixture.lines[0]);
    ASSERT_TRUE(lines().correctionField());
    EXPECT_EQ(lines().correctionField()->text(), QStringLiteral("Hello there"));
}

// The correction field holds the whole line, wrapped, with no scroll bar, in the line's own row,
// for lines of one to three rows; the rows after it start below it.
TEST_F(TranscriptViewTest, TheCorrectionFieldHoldsItsWholeLineWrapped) {
    editor.hold(fixture.clips[0]);
    const std::string words[] = {
        "Yes.",
        "So the plan for today is to pull every nail out of these pallets first",
        "So the plan for today is to pull every nail out of these pallets before we cut a single board, or the "
        "saw blade will not survive",
    };
    for (const std::string& text : words) {
        editor.correct(fixture.lines[1], fixture.stream, text);
        lines().correct(fixture.lines[1]);
        QApplication::processEvents();
        GrowingField* field = lines().correctionField();
        ASSERT_TRUE(field);
        ASSERT_EQ(field->text(), QString::fromStdString(text));
        const int laid = laidLines(*field);
        EXPECT_GE(field->viewport()->height(), laid * field->fontMetrics().lineSpacing()) << laid << " lines: " << text;
        EXPECT_FALSE(field->verticalScrollBar()->isVisible()) << text;
        EXPECT_FALSE(field->horizontalScrollBar()->isVisible()) << text;
        const QRect row = lines().visualRect(lines().model()->index(*lines().rowOf(fixture.lines[1]), 0));
        EXPECT_TRUE(row.contains(field->geometry())) << text;
        EXPECT_LE(field->geometry().bottom(),
                  lines().visualRect(lines().model()->index(*lines().rowOf(fixture.lines[3]), 0)).top());
        lines().closeCorrection();
    }
}

// A line holding one word longer than the list is wide (a pasted address, a run of letters) is
// broken inside the word, as its correction field breaks it: every letter shows, none runs past the
// pane's edge.
TEST_F(TranscriptViewTest, ALongWordIsDrawnWrappedWithinTheList) {
    editor.hold(fixture.clips[0]);
    editor.correct(fixture.lines[1], fixture.stream, "See " + std::string(200, 'w') + " now");
    QApplication::processEvents();
    QApplication::processEvents();
    const QRect row = lines().visualRect(lines().model()->index(*lines().rowOf(fixture.lines[1]), 0));
    const int lineSpacing = QFontMetrics(Theme::font()).lineSpacing();
    EXPECT_GT(row.height(), 3 * lineSpacing) << "the row is not as tall as the word wrapped";

    // The ink of the row's words: the pixels unlike the row's background.
    const QImage drawn = lines().viewport()->grab().toImage().copy(row);
    const QRgb background = drawn.pixel(drawn.width() - 1, 0);
    int top = drawn.height();
    int bottom = -1;
    int right = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != background) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                right = std::max(right, x);
            }
    EXPECT_GT(bottom - top, 3 * lineSpacing) << "the word was drawn on one line";
    EXPECT_LT(right, drawn.width() - RowList::inset) << "the word runs to the pane's edge";
}

// A double click on a line below the current one: its first click makes the line current, and the
// list centres it by an animated scroll, not a jump; the field opens on that line and goes with it.
TEST_F(TranscriptViewTest, ALineMadeCurrentByAClickIsCentredByAnAnimatedScrollItsFieldWithIt) {
    view.resize(200, 100);
    editor.hold(fixture.clips[0]);
    QCoreApplication::processEvents();
    QScrollBar& bar = *lines().verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    ASSERT_EQ(bar.value(), 0);
    QWidget& area = *lines().viewport();
    const int row = *lines().rowOf(fixture.lines[3]);  // 9 s, in the held clip
    const QPoint at = lines().visualRect(lines().model()->index(row, 0)).center();
    ASSERT_TRUE(area.rect().contains(at));
    QTest::mousePress(&area, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&area, Qt::LeftButton, {}, at);
    ASSERT_EQ(lines().current(), fixture.lines[3]);
    EXPECT_EQ(lines().centring().state(), QAbstractAnimation::Running);
    EXPECT_EQ(bar.value(), 0) << "the list jumped";
    QMouseEvent second(QEvent::MouseButtonDblClick, at, area.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&area, &second);
    QTest::mouseRelease(&area, Qt::LeftButton, {}, at);
    ASSERT_EQ(lines().editing(), fixture.lines[3]);

    ASSERT_TRUE(waitFor([&] { return lines().centring().state() == QAbstractAnimation::Stopped; }));
    QCoreApplication::processEvents();
    EXPECT_GT(bar.value(), 0);
    const QRect centred = lines().visualRect(lines().model()->index(row, 0));
    GrowingField* field = lines().correctionField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QStringLiteral("fourth line"));
    EXPECT_TRUE(centred.contains(field->geometry()));
    EXPECT_TRUE(area.rect().contains(field->geometry()));
}

TEST_F(TranscriptViewTest, NotesShowWithARangeAndAddOnSubmit) {
    editor.hold(fixture.clips[0]);
    TranscriptNotes& notes = view.notes();
    EXPECT_FALSE(notes.isVisibleTo(&view));

    editor.setRange(TimeRange{2, 3});
    ASSERT_TRUE(notes.isVisibleTo(&view));
    QTest::mouseClick(&notes.addButton(), Qt::LeftButton);
    EXPECT_TRUE(notes.noting());
    EXPECT_FALSE(notes.addButton().isVisibleTo(&view));

    // Spaces alone add nothing, and close the field.
    notes.noteField().setText(QStringLiteral("   "));
    QTest::keyClick(&notes.noteField(), Qt::Key_Return);
    EXPECT_FALSE(notes.noting());
    EXPECT_TRUE(editor.project().transcripts.at(fixture.stream)->notes.empty());

    QTest::mouseClick(&notes.addButton(), Qt::LeftButton);
    notes.noteField().setText(QStringLiteral("He waves"));
    QTest::keyClick(&notes.noteField(), Qt::Key_Return);
    ASSERT_EQ(editor.project().transcripts.at(fixture.stream)->notes.size(), 1u);
    EXPECT_EQ(lastStep(editor), "Add Note");
    ASSERT_EQ(notes.noteCount(), 1);
    EXPECT_EQ(notes.noteRow(0).toolTip(), QStringLiteral("C01.n1 0:02–0:03"));

    // A click on a note moves the source viewer to its start.
    editor.source().seek(7);
    QTest::mouseClick(&notes.noteRow(0), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(editor.source().time(), 2);
}

TEST_F(TranscriptViewTest, TranscriptsWithoutLinesSayNotTranscribedOnlyWhenEmpty) {
    editor.hold(fixture.clips[2]);
    EXPECT_EQ(view.content(), Content::source);
    EXPECT_EQ(lines().rowCount(), 0);
    EXPECT_EQ(lines().model()->rowCount(), 0);
    EXPECT_EQ(lines().emptyText(), QStringLiteral("Not transcribed yet"));

    // Every line gone: an empty list that says nothing.
    editor.edit("Take Out", [&](Project& project) {
        project.transcripts[fixture.quiet] = CopyOnWrite(Transcript{.lines = {{.text = "x", .gone = true}}});
    });
    EXPECT_EQ(lines().rowCount(), 0);
    EXPECT_TRUE(lines().emptyText().isEmpty());
}

TEST_F(TranscriptViewTest, TheTabStartsAfreshWhenShownAgain) {
    editor.hold(fixture.clips[0]);
    clickLine(fixture.lines[1]);
    lines().correct(fixture.lines[3]);
    editor.setRange(TimeRange{2, 3});
    QTest::mouseClick(&view.notes().addButton(), Qt::LeftButton);
    view.notes().noteField().setText(QStringLiteral("half written"));
    view.findField().setText(QStringLiteral("x"));

    view.hide();
    view.show();
    EXPECT_TRUE(view.findField().text().isEmpty());
    EXPECT_FALSE(lines().anchor());
    EXPECT_FALSE(lines().editing());
    EXPECT_FALSE(view.notes().noting());
    EXPECT_TRUE(view.notes().noteField().text().isEmpty());
}

TEST_F(TranscriptViewTest, TheLanguageMenuOffersTheSettingsLanguageAndEveryOther) {
    EXPECT_EQ(view.languageButton().toolTip(), QStringLiteral("Heard in Thai"));
    harness.preferences.set("language", std::string("ja"));
    EXPECT_EQ(view.languageButton().toolTip(), QStringLiteral("Heard in Japanese"));

    QMenu menu;
    view.fillLanguages(menu);
    QStringList items;
    QAction* english = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->text().isEmpty()) continue;  // the plain separator
        items << action->text() + (action->isChecked() ? QStringLiteral(" ✓") : QString());
        if (action->text() == QStringLiteral("English")) english = action;
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("Language"), QStringLiteral("Japanese (from Settings) ✓"),
                                  QStringLiteral("Thai"), QStringLiteral("English"), QStringLiteral("Japanese"),
                                  QStringLiteral("Korean"), QStringLiteral("Chinese")}));
    ASSERT_TRUE(english);
    english->trigger();
    EXPECT_EQ(editor.project().language, "en");
    EXPECT_EQ(lastStep(editor), "Set Language");
    EXPECT_EQ(view.languageButton().toolTip(), QStringLiteral("Heard in English"));
}

TEST(TranscriptLinesDrag, ARangeOfTheLineOnlyWhenItIsSound) {
    const Uuid source = Uuid::random();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double start, end;
        bool drags;
    } cases[] = {{1.5, 4, true}, {3, 3, true}, {4, 3.5, false}, {nan, 2, false}, {0, HUGE_VAL, false}};
    for (const auto& each : cases) {
        const auto text = TranscriptLines::dragText(source, Line{.start = each.start, .end = each.end});
        EXPECT_EQ(text.has_value(), each.drags) << each.start << "–" << each.end;
    }
    EXPECT_EQ(TranscriptLines::dragText(source, Line{.start = 1.5, .end = 4}),
              QString::fromStdString("range:" + source.text() + ":1.5:4.0"));
}

}  // namespace
}  // namespace tarvi
