/*
 * Drives the bar under the source viewer with simulated mouse input and checks what reaches the
 * editor: the playhead of the held source, the marked range, the focus and the undo history. The
 * fixture holds a 20 s clip in a bar 400 points wide, so one point is 0.05 s and x = 200 is 110 s.
 * Tooltips are read by position, without hovering.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Window/Viewer/ClipBar.h"

namespace tarvi {
namespace {

// A 20 s clip from 100 s of the first source, held in the source viewer, under a 400-wide bar.
class ClipBarTest : public ::testing::Test {
protected:
    ClipBarTest() {
        editor.setMissing({});
        editor.project().clips[0].start = 100;
        editor.project().clips[0].end = 120;
        editor.project().clips[0].marks = {105};
        editor.hold(clip().id);
        bar.resize(400, ClipBar::barHeight);
    }
    const Clip& clip() { return editor.project().clips[0]; }
    double time() { return editor.source().time(); }
    // The tooltip the bar shows at a point; empty for none.
    QString tipAt(QPoint point) { return bar.tipAt(point).value_or(QString()); }

    // Declaration order matters: the editor reference comes from the harness and the bar is built
    // on that reference, so the bar is also destroyed first.
    EditorHarness harness;
    Editor& editor = *harness.editor;
    ClipBar bar{editor};
};

TEST_F(ClipBarTest, APressSeeksAndMarksNothing) {
    editor.setRange(TimeRange{102, 104});
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(200, 19));
    EXPECT_DOUBLE_EQ(time(), 110);
    EXPECT_EQ(editor.range(), (TimeRange{102, 104}));
}

// Three points is still a click: 10 → 13 only seeks, to 100 + 13 × 0.05 = 100.65. From four points
// on, the range runs from the lower to the higher time whichever way the drag went, and the
// playhead follows the pointer.
TEST_F(ClipBarTest, DragsOfMoreThanThreeMarkARangeEitherWay) {
    struct Case {
        int from;
        int to;
        std::optional<TimeRange> marked;
        double seeked;
    };
    const Case cases[] = {
        {10, 13, std::nullopt, 100.65},
        {10, 14, TimeRange{100.5, 100.7}, 100.7},
        {14, 10, TimeRange{100.5, 100.7}, 100.5},
        {200, 460, TimeRange{110, 120}, 119.99},  // past the right edge: held at the end
        {200, -40, TimeRange{100, 110}, 100},
    };
    for (const auto& each : cases) {
        // Cleared so that a range left by the previous case can't pass for this one's.
        editor.setRange(std::nullopt);
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(each.from, 19));
        QTest::mouseMove(&bar, QPoint(each.to, 19));
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(each.to, 19));
        ASSERT_EQ(editor.range().has_value(), each.marked.has_value()) << each.from << " → " << each.to;
        if (each.marked) {
            EXPECT_NEAR(editor.range()->lower, each.marked->lower, 1e-9);
            EXPECT_NEAR(editor.range()->upper, each.marked->upper, 1e-9);
        }
        EXPECT_NEAR(time(), each.seeked, 1e-9) << each.from << " → " << each.to;
    }
    EXPECT_TRUE(harness.editor->history().past().empty()) << "marking is no edit";
}

// The three-point limit only decides whether a drag begins. Coming back to x = 102, two points
// from the press, neither clears the range nor shrinks it to 105–105.1.
TEST_F(ClipBarTest, ADragBackWithinThreeKeepsTheRangeItSet) {
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(100, 19));
    QTest::mouseMove(&bar, QPoint(200, 19));
    QTest::mouseMove(&bar, QPoint(102, 19));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(102, 19));
    EXPECT_EQ(editor.range(), (TimeRange{105, 110}));
}

TEST_F(ClipBarTest, APressTakesTheFocus) {
    editor.setFocus(Viewer::video);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(50, 19));
    EXPECT_EQ(editor.focus(), Viewer::source);
}

TEST_F(ClipBarTest, BookmarksInsideTheSpanShowWithTheirNoteOrTag) {
    const Uuid source = clip().source;
    editor.project().bookmarks = {
        Bookmark{.number = 3, .source = source, .at = 120},
        Bookmark{.number = 4, .source = source, .at = 110, .note = "Intro"},
        Bookmark{.number = 5, .source = source, .at = 100.01 + 20},  // just past the end
        Bookmark{.number = 6, .source = editor.project().sources[1].id, .at = 115},
    };
    // The bookmark at 120 s belongs at x = 400, one point past the last one inside the bar, yet it
    // answers at 399.
    EXPECT_EQ(tipAt(QPoint(399, 8)), "B3");
    EXPECT_EQ(tipAt(QPoint(200, 8)), "Intro");
    EXPECT_EQ(tipAt(QPoint(300, 8)), "");  // another source's bookmark at 115
}

TEST_F(ClipBarTest, AWholeHeldSourceShowsItsClipsNamedByTitle) {
    editor.holdSource(clip().source);  // 0 … 120 s
    const QString title = QString::fromStdString(editor.title(clip()));
    // Now 400 points cover 120 s: 110 s falls inside the clip's 100–120 s, 90 s before it.
    EXPECT_EQ(tipAt(QPoint(static_cast<int>(bar.xOf(110)), 25)), title);
    EXPECT_EQ(tipAt(QPoint(static_cast<int>(bar.xOf(90)), 25)), "");
    editor.hold(clip().id);
    EXPECT_EQ(tipAt(QPoint(200, 25)), "") << "a held clip shows no clip rectangles";
}

}  // namespace
}  // namespace tarvi
