/*
 * Exercises the timeline pane as a whole: when the track lays itself out again, what stands in for
 * it when no video is open, how the ruler seeks, how the pane scrolls after the playhead and how
 * wide the header column is. The tests change the editor, the preferences or the harness clock and
 * then read the result from the view. Most positions rest on a scale of 100 points per second, so
 * x 250 is 2.5 s.
 */
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "app/Window/Timeline/ToolRow.h"
#include "app/Window/Timeline/TrackFixture.h"
#include "app/Window/Timeline/TrackHeaders.h"

namespace tarvi {
namespace {

using TimelineViewTest = TrackFixture;

// Ten seconds of footage in two cuts.
Project tenSeconds() {
    Project project = TrackFixture::projectWith({});
    auto& cuts = project.videos[0].cuts;
    // 62.5 to 70 gives 7.5 s and the next cut 2.5 s, together the 10 s that the scale of 100
    // relies on.
    cuts.push_back(Cut{.source = project.sources[0].id, .start = 62.5, .end = 70});
    cuts.push_back(Cut{.source = project.sources[1].id, .start = 0, .end = 2.5});
    return project;
}

TEST_F(TimelineViewTest, TheTrackIsLaidOutAndDrawnAgainOnlyForChangesItShows) {
    open(tenSeconds());
    int laidOut = 0;
    // Counts layouts through the signal: a new title and a bookmark must leave the count at 0,
    // while a trimmed cut must raise it by exactly one.
    QObject::connect(&track(), &TimelineTrack::contentChanged, [&] { ++laidOut; });
    editor().edit("Rename", [](Project& project) { project.videos[0].title = "Another title"; });
    editor().edit("Add Bookmark", [](Project& project) { project.bookmarks.push_back(Bookmark{}); });
    EXPECT_EQ(laidOut, 0);
    editor().edit("Trim", [](Project& project) { project.videos[0].cuts[1].end = 2; });
    EXPECT_EQ(laidOut, 1);
}

TEST_F(TimelineViewTest, WithoutAVideoItOffersANewOne) {
    open(tenSeconds());
    std::vector<EditorSheet> asked;
    editor().present = [&](EditorSheet sheet) { asked.push_back(std::move(sheet)); };
    editor().setOpenVideo(std::nullopt);
    QLabel* message = nullptr;
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text() == "No video open") message = label;
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->isVisible());
    auto* make = view->findChild<QPushButton*>("NewVideo");
    ASSERT_TRUE(make);
    EXPECT_EQ(make->text(), "New Video…");
    make->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<EditorSheets::NewVideo>(asked[0]));
    // From here the editor has no way to show a sheet, so the click below must cope with an empty
    // callback.
    editor().present = nullptr;
    make->click();  // nothing to ask: nothing happens
    editor().setOpenVideo(editor().project().videos[0].id);
    EXPECT_FALSE(message->isVisible());
    EXPECT_TRUE(track().isVisible());
}

TEST_F(TimelineViewTest, TheRulerSeeksWithinTheVideoAndFocusesTheVideoViewer) {
    open(tenSeconds());
    ASSERT_EQ(track().scale(), 100);
    editor().setFocus(Viewer::source);
    QTest::mousePress(&track(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 9));
    EXPECT_DOUBLE_EQ(editor().playback().time(), 2.5);
    EXPECT_EQ(editor().focus(), Viewer::video);
    QTest::mouseMove(&track(), QPoint(1020, 9));
    // At 30 frames a second the 10 s hold 300 frames, and the last one starts at 299/30 s, not at
    // 10 s.
    EXPECT_DOUBLE_EQ(editor().playback().time(), 299.0 / 30);  // held to the video: its last frame
    QTest::mouseMove(&track(), QPoint(-30, 9));
    EXPECT_DOUBLE_EQ(editor().playback().time(), 0);
    QTest::mouseRelease(&track(), Qt::LeftButton, Qt::NoModifier, QPoint(-30, 9));
    EXPECT_TRUE(editor().history().past().empty());
}

TEST_F(TimelineViewTest, FollowsThePlayheadOnlyWhilePlaying) {
    open(tenSeconds(), 800);
    // At 800 points wide the video fits at 77.6 points per second, so this zoom brings the scale
    // back to 100 and makes the track wider than the pane.
    editor().setZoom(100 / 77.6);
    ASSERT_NEAR(track().scale(), 100, 1e-9);
    ASSERT_EQ(view->visibleWidth(), 800);
    Playback& player = editor().playback();
    // x 950 is well outside the 800 visible points, so only the pause keeps the pane from
    // scrolling.
    player.seek(9.5);
    view->follow(100);
    EXPECT_FALSE(view->scrollTarget());  // paused: never
    player.seek(7.5);
    player.playPause();
    ASSERT_NE(player.rate(), 0);
    h->clock.advance(0.05);
    EXPECT_FALSE(view->scrollTarget());  // x = 755: still in view
    h->clock.advance(0.15);
    ASSERT_TRUE(view->scrollTarget());
    // The playhead is now at 7.7 s, x 770, and the target of 730 puts it 40 points from the left
    // edge.
    EXPECT_NEAR(*view->scrollTarget(), player.time() * 100 - 40, 1e-6);
}

TEST_F(TimelineViewTest, HoldsStillWhileTheTrackIsDragged) {
    open(tenSeconds(), 800);
    editor().setZoom(100 / 77.6);
    Playback& player = editor().playback();
    player.playPause();
    // x 790 is still visible but further right than the 770 that starts scrolling in the test
    // above, so only the held button keeps the pane still.
    QTest::mousePress(&track(), Qt::LeftButton, Qt::NoModifier, QPoint(790, 9));
    h->clock.advance(0.2);
    EXPECT_FALSE(view->scrollTarget());
    QTest::mouseRelease(&track(), Qt::LeftButton, Qt::NoModifier, QPoint(790, 9));
    h->clock.advance(0.2);
    EXPECT_TRUE(view->scrollTarget());
}

TEST_F(TimelineViewTest, KeepsAColumnForTheHeaders) {
    open(tenSeconds());
    EXPECT_FALSE(view->headerColumn().isVisible());
    editor().setHeaders(true);
    EXPECT_TRUE(view->headerColumn().isVisible());
    EXPECT_EQ(view->headerColumn().width(), 136);
    // The stored 500 is beyond the widest column, which is drawn at 280 as soon as the preference
    // changes.
    h->preferences.set("trackHeaders.width", 500.0);
    EXPECT_EQ(view->headerColumn().width(), 280);
    EXPECT_EQ(view->toolRow().height(), 32);
    // With headers on, every row is there.
    EXPECT_EQ(track().geometry().rows().size(), 7u);
}

}  // namespace
}  // namespace tarvi
