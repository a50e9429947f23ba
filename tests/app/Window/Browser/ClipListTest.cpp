/*
 * Checks the clip list from three sides: the stills its rows ask for, the picks that pass between
 * its selection and the editor in both directions, and the text a dragged row carries. A counting
 * loader stands in for real decoding and answers at once, so the tests can tell which seconds were
 * asked for and how often. The fixture's rows are in clip order, so a row number is also an index
 * into the project's clips. The last test saves a picture for the eye.
 */
#include <gtest/gtest.h>

#include <QDrag>
#include <QFutureInterface>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <limits>

#include "app/Editor/DraggedFootage.h"
#include "app/Support/EditorHarness.h"
#include "app/Window/Browser/BrowserTesting.h"
#include "app/Window/Browser/ClipList.h"
#include "app/Window/Controls/RowStills.h"
#include "app/Window/Stills/StillPicture.h"

namespace tarvi {
namespace {

// A loader that keeps what was asked and answers with a grey picture at once.
struct CountingLoad {
    // One entry for each call of the loader, in call order; a still that is served again without
    // loading adds nothing here.
    std::vector<std::pair<Uuid, std::int64_t>> asked;

    // The returned function keeps a pointer to this object, so the object must stay in place and
    // alive for as long as the function may be called.
    RowStills::Load load() {
        return [this](const Uuid& source, std::int64_t second) -> std::optional<QFuture<QImage>> {
            asked.emplace_back(source, second);
            QImage grey(16, 9, QImage::Format_RGB32);
            grey.fill(Qt::gray);
            // The future is finished before it is handed out, so its picture is there without a
            // thread or a turn of the event loop.
            QFutureInterface<QImage> made;
            made.reportStarted();
            made.reportResult(grey);
            made.reportFinished();
            return made.future();
        };
    }
};

// The constructor clears the missing sources first, since a missing source paints a placeholder
// and loads nothing. The counting loader is set before the list is shown, so that no row can ask
// another loader.
class ClipListTest : public testing::Test {
protected:
    ClipListTest() {
        editor.setMissing({});
        list.stills().setLoad(loads.load());
        list.resize(500, 400);
        list.show(editor.project().clips);
        list.QWidget::show();
    }

    Uuid clip(int index) const { return editor.project().clips.at(static_cast<std::size_t>(index)).id; }
    // The rectangle is in viewport coordinates, which is why clicks and drags are sent to the
    // viewport and not to the list.
    QPoint rowCentre(int row) const { return list.visualRect(list.model()->index(row, 0)).center(); }
    void click(int row, Qt::KeyboardModifiers held = Qt::NoModifier) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, held, rowCentre(row));
    }

    EditorHarness harness{BrowserTesting::oneSource(5)};
    Editor& editor = *harness.editor;
    ClipList list{editor};
    CountingLoad loads;
};

// Stills are kept by source and whole second: 12.9, 12.2 and 12.8 all share second 12 and load
// once, and 13.1 is the second load. The counts take the list's own rows as not yet painted, since
// those would ask the same loader.
TEST_F(ClipListTest, ARowStillLoadsOncePerSourceAndWholeSecond) {
    QImage canvas(200, 100, QImage::Format_RGB32);
    QPainter painter(&canvas);
    RowStills& stills = list.stills();
    const QRectF box(0, 0, 56, 32);
    const Uuid source = editor.project().sources[0].id;

    stills.paint(painter, box, source, 12.9);
    ASSERT_EQ(loads.asked.size(), 1u);
    EXPECT_EQ(loads.asked[0].second, 12);
    stills.paint(painter, box, source, 12.2);
    stills.paint(painter, box, source, 12.8);
    EXPECT_EQ(loads.asked.size(), 1u);
    stills.paint(painter, box, source, 13.1);
    EXPECT_EQ(loads.asked.size(), 2u);

    // Times of a damaged project and a missing source load nothing, and paint the placeholder.
    for (const double broken : {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 1e19})
        stills.paint(painter, box, source, broken);
    editor.setMissing({source});
    // Second 40 was not asked for before, so a count that stays at 2 comes from the source being
    // missing, not from a still already kept.
    stills.paint(painter, box, source, 40);
    EXPECT_EQ(loads.asked.size(), 2u);
    // Rounds down, not towards zero, so -0.5 belongs to second -1. 1e19 is beyond the largest
    // 64-bit integer, about 9.2e18, and has no whole second at all.
    EXPECT_EQ(StillPicture::wholeSecond(-0.5), -1);
    EXPECT_EQ(StillPicture::wholeSecond(1e19), std::nullopt);
}

TEST_F(ClipListTest, RowsShowTheirStillAtTheFirstMarkAndOnlyRowsInSightLoad) {
    Project project = BrowserTesting::oneSource(200);
    // The marks are out of order on purpose: the row takes the first in the list, 15.7, and not
    // the earliest, 3. The second clip has no marks and falls back to its start, 100.
    project.clips[0].marks = {15.7, 3};
    EditorHarness many(project);
    many.editor->setMissing({});
    ClipList tall(*many.editor);
    CountingLoad counted;
    tall.stills().setLoad(counted.load());
    tall.resize(400, 10 * ClipList::rowHeight);
    tall.show(many.editor->project().clips);
    tall.QWidget::show();
    // Grabbing paints the list at once, without the event loop, and so triggers the loads counted
    // below. Ten rows fit the height; the limit of 12 leaves room for rows cut at an edge.
    tall.grab();

    ASSERT_FALSE(counted.asked.empty());
    EXPECT_EQ(counted.asked[0].second, 15);
    EXPECT_EQ(counted.asked[1].second, 100);
    EXPECT_LE(counted.asked.size(), 12u);
}

TEST_F(ClipListTest, TheSourceLineNamesTheFileOrNothing) {
    Clip stray = editor.project().clips[1];
    EXPECT_EQ(ClipList::sourceLine(editor, stray), QStringLiteral("Holiday.mov · from 1:40"));
    // No source has this id, so the name is left empty while the separator and the start time
    // stay.
    stray.source = Uuid::random();
    stray.start = 10;
    EXPECT_EQ(ClipList::sourceLine(editor, stray), QStringLiteral(" · from 0:10"));
}

TEST_F(ClipListTest, SelectingRowsPicksThroughTheEditor) {
    click(1);
    EXPECT_EQ(editor.pickedClips(), std::vector<Uuid>{clip(1)});
    EXPECT_EQ(editor.heldClip(), clip(1));

    // Here the modifier travels with the mouse event. The clip added last becomes the held one,
    // and the picks keep the order of the clicks.
    click(3, Qt::ControlModifier);
    EXPECT_EQ(editor.pickedClips(), (std::vector<Uuid>{clip(1), clip(3)}));
    EXPECT_EQ(editor.heldClip(), clip(3));

    // Below the last row: empty space.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, list.viewport()->height() - 5));
    EXPECT_TRUE(editor.pickedClips().empty());
    EXPECT_EQ(editor.heldClip(), std::nullopt);
}

TEST_F(ClipListTest, TheEditorsPicksShowAsTheSelectionWithoutComingBack) {
    editor.setInspecting(Inspecting::timeline);
    editor.setPickedClips({clip(4), clip(0), clip(1)});
    const QModelIndexList selected = list.selectionModel()->selectedIndexes();
    std::vector<int> rows;
    for (const QModelIndex& index : selected) rows.push_back(index.row());
    // The selection model promises no order for its indexes, so the rows are sorted before they
    // are compared.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 4}));
    // Nothing went back through pick: the inspector still follows the timeline and the order stays.
    EXPECT_EQ(editor.inspecting(), Inspecting::timeline);
    EXPECT_EQ(editor.pickedClips(), (std::vector<Uuid>{clip(4), clip(0), clip(1)}));
}

TEST_F(ClipListTest, DraggingARowCarriesThePicksItIsOneOfOrItsClipAlone) {
    // What a press on the row and a move past the drag distance hand to the drag; nothing when no
    // drag started.
    const auto dragged = [this](int row) {
        const QPoint from = rowCentre(row);
        BrowserTesting::mouse(*list.viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton);
        // The first move readies the drag, a move past the drag distance starts it.
        for (const int distance : {1, 3 * QApplication::startDragDistance()})
            BrowserTesting::mouse(*list.viewport(), QEvent::MouseMove, from + QPoint(0, distance), Qt::LeftButton);
        BrowserTesting::mouse(*list.viewport(), QEvent::MouseButtonRelease, from, Qt::NoButton);
        // The drag is a child of the list and is still there because its deletion is only posted.
        // It must be read before the posted deletions are run below, which in turn keeps the next
        // row from finding this drag.
        const QDrag* drag = list.findChild<QDrag*>();
        const QString text = drag && drag->mimeData() ? drag->mimeData()->text() : QString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return text.toStdString();
    };
    struct Case {
        std::vector<int> picked;
        int row;
        std::vector<int> carried;
    };
    const std::vector<Case> cases{
        {{3, 1}, 1, {3, 1}},  // one of two picks: both, in pick order
        {{3, 1}, 4, {4}},     // an unpicked row: its clip alone, now the only pick
        {{}, 2, {2}},
    };
    for (const Case& each : cases) {
        std::vector<Uuid> picks;
        for (const int row : each.picked) picks.push_back(clip(row));
        // Replaces what the previous case left; an empty list clears the picks.
        editor.setPickedClips(picks);
        std::vector<Uuid> carried;
        for (const int row : each.carried) carried.push_back(clip(row));
        // A single clip travels as a different payload from several, even when it was the only
        // pick, so the expected text depends on the count.
        const DraggedFootage::Payload payload = carried.size() == 1 ? DraggedFootage::Payload(DraggedFootage::Clip{carried[0]})
                                                                    : DraggedFootage::Payload(DraggedFootage::Clips{carried});
        const std::string expected = DraggedFootage(payload).text();
        EXPECT_EQ(dragged(each.row), expected) << "row " << each.row;
        // Pressing a picked row must not shrink the picks to that row, or the drag would lose the
        // others; pressing an unpicked row makes it the only pick.
        EXPECT_EQ(editor.pickedClips(), carried) << "row " << each.row;
    }
}

TEST_F(ClipListTest, ARowCarriesItsTagAsHelp) {
    EXPECT_EQ(list.model()->index(2, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("C03"));
}

// Expects nothing by itself. The rows show a rating of 1, one of -1, a name too long for the width
// and a picked row, so that the saved picture has these states side by side.
TEST_F(ClipListTest, Picture) {
    Project project = BrowserTesting::oneSource(6);
    project.clips[1].rating = 1;
    project.clips[2].rating = -1;
    project.clips[3].name = "A long walk along the river in the rain, talking about the old bridge";
    EditorHarness shown(project);
    shown.editor->setMissing({});
    ClipList pictured(*shown.editor);
    CountingLoad greys;
    pictured.stills().setLoad(greys.load());
    pictured.resize(420, 260);
    pictured.show(shown.editor->project().clips);
    shown.editor->setPickedClips({shown.editor->project().clips[0].id});
    BrowserTesting::savePicture(pictured, QStringLiteral("clip-list"));
}

}  // namespace
}  // namespace tarvi
