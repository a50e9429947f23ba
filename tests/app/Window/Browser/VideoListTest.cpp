/*
 * Drives the video list against a real editor from the harness and checks that the two stay in
 * step. Clicks, menu actions and the title field go in through the page, and the outcome is read
 * back from the editor's project, its history, the clipboard or the list's model. One test goes
 * the other way and changes the editor to see the selection follow. Tests that need a different
 * project build their own harness and list beside the fixture's.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFutureInterface>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Window/Browser/BrowserTesting.h"
#include "app/Window/Browser/RowList.h"
#include "app/Window/Browser/VideoList.h"
#include "app/Window/Controls/RowStills.h"
#include "core/Format/Project.h"

namespace tarvi {
namespace {

class VideoListTest : public testing::Test {
protected:
    // The page is sized and shown before a test runs, because rowCentre reads a row's rectangle
    // from the laid-out list and the click is sent to that point.
    VideoListTest() {
        page.resize(420, 300);
        page.show();
    }

    QAbstractItemModel& rows() { return *page.list().model(); }
    QPoint rowCentre(int row) { return page.list().visualRect(rows().index(row, 0)).center(); }
    // The row counts into the project's videos, and at() throws for a row past the end. The menu
    // is kept in the fixture because it owns the returned action; the next call replaces the menu,
    // so an action must be used before another is fetched. A title that is not in the menu gives
    // null.
    QAction* menuItem(int row, const QString& title) {
        menu = page.menuFor(editor.project().videos.at(static_cast<std::size_t>(row)));
        for (QAction* action : menu->actions())
            if (action->text() == title) return action;
        return nullptr;
    }

    // The order of these members matters: the editor is a reference into the harness and the page
    // is built on the editor, so the page is destroyed before what it refers to.
    EditorHarness harness;
    Editor& editor = *harness.editor;
    VideoList page{editor};
    std::unique_ptr<QMenu> menu;
};

// The point is half the cut's length in, but at most one second, and the second asked for is that
// point rounded down. From 7.6 to 8.2 the middle is 7.9, which gives 7; from 7.1 to 17.1 one
// second in is 8.1, which gives 8.
TEST_F(VideoListTest, TheStillOfAVideoLiesHalfWayIntoAShortFirstCutAndASecondIntoALongOne) {
    struct Case {
        double start, end;
        std::int64_t second;
    };
    // 0.6 s from 20.8: 21.1; 10 s from 20.5: 21.5.
    for (const Case& each : {Case{20.8, 21.4, 21}, Case{20.5, 30.5, 21}, Case{7.6, 8.2, 7}, Case{7.1, 17.1, 8}}) {
        Project project = smallProject();
        project.videos[0].cuts[0].start = each.start;
        project.videos[0].cuts[0].end = each.end;
        EditorHarness one(project);
        one.editor->setMissing({});
        VideoList shown(*one.editor);
        std::vector<std::int64_t> asked;
        // The loader only notes which second is wanted. Returning no future means no picture
        // arrives, so the test depends on the request alone.
        shown.stills().setLoad([&](const Uuid&, std::int64_t second) -> std::optional<QFuture<QImage>> {
            asked.push_back(second);
            return std::nullopt;
        });
        shown.resize(400, 200);
        // Grabbing paints the list without showing it, and by then the stills must have been asked
        // for. The loader therefore has to be set before this line.
        shown.grab();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked[0], each.second) << each.start << " to " << each.end;
    }
}

TEST_F(VideoListTest, PickingARowOpensItsVideoAndTheOpenOneIsSelected) {
    // A cut of the first video is picked beforehand, so that finding nothing picked afterwards
    // proves that opening another video dropped it.
    editor.setPicked(Pick::cut(editor.project().videos[0].cuts[0].id));
    QTest::mouseClick(page.list().viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(1));
    EXPECT_EQ(editor.openVideo(), editor.project().videos[1].id);
    EXPECT_EQ(editor.picked(), std::nullopt);

    // Now the other direction: the open video is changed in the editor, and the list must move its
    // selection from row 1 back to row 0 by itself.
    editor.setOpenVideo(editor.project().videos[0].id);
    const QModelIndexList selected = page.list().selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 0);
}

TEST_F(VideoListTest, RowsTellTheirTagAndRatio) {
    EXPECT_EQ(rows().index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("V2 · 9:16"));
}

TEST_F(VideoListTest, RenamingWithReturnIsOneStepAndAnUnchangedOrBlankTitleNone) {
    const Uuid id = editor.project().videos[0].id;
    struct Case {
        QString typed;
        std::string title;
        std::size_t steps;
    };
    // The order matters. The first two entries must leave "Video 1" in place, the first because it
    // equals the old title once its leading spaces are gone, the second because it is blank. The
    // real change comes last, so the undo name read after the loop belongs to it.
    for (const Case& each : {Case{"  Video 1", "Video 1", 0}, Case{"   ", "Video 1", 0}, Case{"Harbour", "Harbour", 1}}) {
        // Steps are counted as a difference, since the history carries over from one case to the
        // next.
        const std::size_t before = editor.history().past().size();
        page.startRenaming(id);
        // Fetched anew in each round, as the page has no field once Return has ended the renaming.
        QLineEdit* field = page.field();
        ASSERT_NE(field, nullptr);
        // The title is selected and the field has the keys, so typing replaces it.
        EXPECT_EQ(field->selectedText(), QString::fromStdString(editor.project().videos[0].title));
        EXPECT_EQ(field->placeholderText(), QStringLiteral("Title"));
        field->setText(each.typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(page.field(), nullptr);
        EXPECT_EQ(editor.project().videos[0].title, each.title) << each.typed.toStdString();
        EXPECT_EQ(editor.history().past().size() - before, each.steps) << each.typed.toStdString();
    }
    EXPECT_EQ(editor.history().undoName(), "Rename Video");
}

TEST_F(VideoListTest, TheMenuDuplicatesCopiesTheTagAndDeletes) {
    menuItem(1, QStringLiteral("Copy ID"))->trigger();
    EXPECT_EQ(harness.ui.clipboard.back(), QStringLiteral("V2"));

    // The copy lands directly after its original, at index 1, and pushes the second video to index
    // 2.
    menuItem(0, QStringLiteral("Duplicate"))->trigger();
    ASSERT_EQ(editor.project().videos.size(), 3u);
    EXPECT_EQ(editor.project().videos[1].title, "Video 1 copy");
    EXPECT_EQ(rows().rowCount(), 3);

    // Row 0 is deleted three times, since the rows below move up. The menu is built again for each
    // turn because it belongs to the video that is first at that moment.
    for (int left = 3; left > 0; --left) menuItem(0, QStringLiteral("Delete"))->trigger();
    EXPECT_TRUE(editor.project().videos.empty());
    // Index 0 is what the page shows once no video is left; the project without videos below
    // expects the same.
    EXPECT_EQ(page.currentIndex(), 0);
}

TEST_F(VideoListTest, FactsAndLengthFollowTheCuts) {
    Project project = smallProject();
    project.videos[0].cuts.clear();
    // Cut down to a single cut, while the first video has none, so one picture holds both a row
    // without cuts and a square video with one.
    project.videos[1].cuts.resize(1);
    project.videos[1].aspect = Video::Aspect::square;
    EditorHarness shown(project);
    shown.editor->setOpenVideo(shown.editor->project().videos[1].id);
    VideoList pictured(*shown.editor);
    pictured.resize(420, 160);
    BrowserTesting::savePicture(pictured, QStringLiteral("video-list"));
    Project noVideos;
    // The sources are kept, so the project lacks videos and nothing else.
    noVideos.sources = smallProject().sources;
    EditorHarness none(noVideos);
    VideoList empty(*none.editor);
    empty.resize(420, 160);
    EXPECT_EQ(empty.currentIndex(), 0);
    BrowserTesting::savePicture(empty, QStringLiteral("video-list-empty"));
}

}  // namespace
}  // namespace tarvi
