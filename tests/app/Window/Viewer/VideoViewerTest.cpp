/*
 * Changes the state of an editor that runs on fake media players, then reads back what the viewer
 * widget names, says, shows and paints. The tests read it straight after each change without
 * waiting, so the viewer has to follow the editor at once. The edge tests also look at the loads
 * and seeks the fake player recorded, and hand it frames themselves through show().
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/Editor/Keys.h"
#include "app/Support/EditorHarness.h"
#include "app/Window/Viewer/PlayerLayerView.h"
#include "app/Window/Viewer/TransportBar.h"
#include "app/Window/Viewer/VideoViewer.h"

namespace tarvi {
namespace {

// The small project's first video is open and loaded: cuts of 4 s each from footage-0 (0 … 4),
// footage-1 (5 … 9) and footage-0 (10 … 14), 12 s in all.
class VideoViewerTest : public ::testing::Test {
protected:
    VideoViewerTest() {
        // Members are built before this body runs, so the viewer already exists while the pending
        // work finishes.
        harness.finishAll();
        EditorHarness::settle();
        viewer.resize(400, 600);
        viewer.show();
    }
    // Keys::shared() outlives the fixture, so a binding set by one test would still show in the
    // next one's hint if it were not emptied here.
    ~VideoViewerTest() override { Keys::shared().setBindings({}); }

    const Source& source(std::size_t index) { return editor.project().sources.at(index); }
    FakeMediaPlayer& edgePlayer() { return *harness.players.at(2); }

    // The order of these three matters: the editor comes from the harness and the viewer from the
    // editor, and destruction runs the other way, viewer first.
    EditorHarness harness;
    Editor& editor = *harness.editor;
    VideoViewer viewer{editor};
};

TEST_F(VideoViewerTest, WithoutAVideoTheViewerSaysSoAndTakesNoInput) {
    editor.setOpenVideo(std::nullopt);
    EXPECT_EQ(viewer.title(), "Video");
    EXPECT_EQ(viewer.subtitle(), std::nullopt);
    EXPECT_EQ(viewer.message(), "No video open");
    EXPECT_FALSE(viewer.transport().isEnabled());
}

TEST_F(VideoViewerTest, TheHeaderNamesTheVideoAndItsAspect) {
    const std::pair<Video::Aspect, QString> cases[] = {
        {Video::Aspect::vertical, "Vertical 9:16"},
        {Video::Aspect::horizontal, "Horizontal 16:9"},
        {Video::Aspect::square, "Square 1:1"},
        {Video::Aspect::portrait, "Portrait 4:5"},
    };
    for (const auto& [aspect, name] : cases) {
        editor.setAspect(aspect);
        EXPECT_EQ(viewer.title(), "Video 1");
        EXPECT_EQ(viewer.subtitle(), name);
    }
    editor.setAspect(Video::Aspect::vertical);
    // The program picture is the largest 9:16 rectangle in the area, centred.
    const QRect program = viewer.programView().geometry();
    const QRect area = viewer.pictureArea().rect();
    // The height binds here: 600 down needs 337.5 of the 400 across. Whole pixels cannot hit that
    // exactly, hence the margin of 1.
    EXPECT_EQ(program.height(), area.height());
    EXPECT_NEAR(program.width(), area.height() * 9.0 / 16, 1);
    EXPECT_NEAR(program.center().x(), area.center().x(), 1);
}

TEST_F(VideoViewerTest, AVideoWithoutCutsHintsAtTheAddKeyAsBound) {
    editor.project().videos[0].cuts.clear();
    // The cuts were taken straight out of the project, so this call is what tells of the change.
    editor.changed(std::nullopt);
    EXPECT_EQ(viewer.message(), "Add clips with E or drag them to the timeline");
    EXPECT_FALSE(viewer.transport().isEnabled());
    EXPECT_EQ(viewer.missingHere(), std::nullopt);
    // Nothing in the editor changes between a new binding and the read, so the message has to be
    // made from the binding in force.
    for (const auto& [key, shown] : {std::pair{"space", "Space"}, std::pair{"delete", "Backspace"}, std::pair{"q", "Q"}}) {
        Keys::shared().setBindings({{"addToEnd", key}});
        EXPECT_EQ(viewer.message(), QStringLiteral("Add clips with %1 or drag them to the timeline").arg(shown));
    }
}

TEST_F(VideoViewerTest, ANewEmptyVideoShowsItsOwnShapeEmptyNotTheLastPictureOfTheOneBefore) {
    auto red = std::make_shared<graphics::PixelBuffer>(9, 16);
    for (int y = 0; y < 16; ++y) std::fill(red->row(y), red->row(y) + 9, 0xffff0000u);
    harness.videoPlayer().show(red);
    const auto nearTop = [&] {
        // Above the hint, which lies across the middle.
        const QRect program = viewer.programView().geometry();
        return viewer.pictureArea().grab().toImage().pixelColor(program.center().x(), program.top() + 4);
    };
    // Red has to show first, or the black at the end would prove nothing.
    ASSERT_EQ(nearTop(), QColor(Qt::red));

    // The views repaint when told: a grab paints anew whatever they were told.
    QSignalSpy told(&editor.playback(), &Playback::frameChanged);
    editor.newVideo(Video::Aspect::horizontal, "Video 3");
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(viewer.message(), "Add clips with E or drag them to the timeline");
    const QRect program = viewer.programView().geometry();
    // Now the width binds: 400 across gives 225 down.
    EXPECT_EQ(program.width(), viewer.pictureArea().width());
    EXPECT_NEAR(program.height(), program.width() * 9.0 / 16, 1);
    EXPECT_TRUE(editor.playback().frame().isNull());
    EXPECT_EQ(nearTop(), QColor(Qt::black)) << "the picture of the video before";
}

TEST_F(VideoViewerTest, TheMissingLabelFollowsThePlayhead) {
    editor.setMissing({source(1).id});
    EXPECT_TRUE(viewer.transport().isEnabled());
    // On the video's own time the cuts cover 0 to 4, 4 to 8 and 8 to 12 s, and the middle one
    // alone is from footage-1. A boundary belongs to the cut that starts there, so at 8 the label
    // is gone.
    const std::pair<double, std::optional<QString>> cases[] = {
        {0, std::nullopt}, {4.5, "footage-1.mov"}, {7.9, "footage-1.mov"}, {8, std::nullopt}, {11.99, std::nullopt},
    };
    for (const auto& [time, missing] : cases) {
        editor.playback().seek(time);
        EXPECT_EQ(viewer.missingHere(), missing) << time;
    }
    // The playhead still stands at 11.99 from the last case, inside the third cut, which is from
    // footage-0.
    editor.setMissing({source(0).id});
    EXPECT_EQ(viewer.missingHere(), "footage-0.mov") << "past the last cut's start, the last cut";
}

TEST_F(VideoViewerTest, AClickTakesTheFocusAndTheLineShowsOnlyWithASourceLoaded) {
    editor.setFocus(Viewer::source);
    // The 9:16 picture is centred in a wider area, so this corner lies outside it; the click still
    // moves the focus.
    QTest::mouseClick(&viewer.pictureArea(), Qt::LeftButton, {}, QPoint(2, 2));  // on the black margin
    EXPECT_EQ(editor.focus(), Viewer::video);
    EXPECT_FALSE(viewer.focusShown());
    editor.setMissing({});
    editor.hold(editor.project().clips[0].id);
    QTest::mouseClick(&viewer.pictureArea(), Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_TRUE(viewer.focusShown());
}

TEST_F(VideoViewerTest, TheEdgePlayerOpensAFileOnceAndOnlySeeks) {
    editor.setMissing({});
    EXPECT_FALSE(viewer.edgeView().isVisibleTo(&viewer));
    editor.setEdge(Editor::Edge{source(0).id, 3});
    EXPECT_TRUE(viewer.edgeView().isVisibleTo(&viewer));
    ASSERT_EQ(edgePlayer().loads.size(), 1u);
    EXPECT_EQ(std::get<std::filesystem::path>(edgePlayer().loads[0]), source(0).path);
    EXPECT_EQ(edgePlayer().seeks.back(), (FakeMediaPlayer::Seek{3, 0}));

    // Moving the edge within one file and hiding it leave that file loaded, so the edge at 2 s
    // costs a seek and no second load.
    editor.setEdge(Editor::Edge{source(0).id, 7.5});
    editor.setEdge(std::nullopt);
    EXPECT_FALSE(viewer.edgeView().isVisibleTo(&viewer));
    editor.setEdge(Editor::Edge{source(0).id, 2});
    EXPECT_EQ(edgePlayer().loads.size(), 1u) << "a file already loaded is not loaded again";
    EXPECT_EQ(edgePlayer().seeks.back(), (FakeMediaPlayer::Seek{2, 0}));
}

TEST_F(VideoViewerTest, TrimmingAnEndShowsTheFrameBeforeTheNewEnd) {
    editor.setMissing({});
    editor.trim(editor.video()->cuts[0].id, false, 3.5);
    ASSERT_FALSE(edgePlayer().seeks.empty());
    // The end of a cut is exclusive: at 30 pictures a second the last one kept before 3.5 s starts
    // at about 3.467 s. The start is inclusive, so trimming it to 1 seeks to 1 itself.
    EXPECT_NEAR(edgePlayer().seeks.back().time, 3.5 - 1.0 / 30, 1.0 / 600);
    editor.trim(editor.video()->cuts[0].id, true, 1);
    EXPECT_DOUBLE_EQ(edgePlayer().seeks.back().time, 1);
}

TEST_F(VideoViewerTest, AnEdgeOnOtherFootageShowsBlackUntilItsOwnFrame) {
    editor.setMissing({});
    const auto frame = std::make_shared<const graphics::PixelBuffer>(4, 4);
    editor.setEdge(Editor::Edge{source(0).id, 3});
    edgePlayer().show(frame);
    EXPECT_NE(viewer.edgeView().playback(), nullptr);

    editor.setEdge(Editor::Edge{source(1).id, 3});
    // A view without a playback has no picture to paint; it gets one back when the player shows a
    // frame of the new file.
    EXPECT_EQ(viewer.edgeView().playback(), nullptr) << "the frame held is of footage-0";
    edgePlayer().show(frame);
    EXPECT_NE(viewer.edgeView().playback(), nullptr);

    // Neither a missing file nor an id the project does not hold gets a picture or a load. The
    // count stays at 2, one for each footage, although going back to footage-0 would otherwise
    // need a third.
    editor.setMissing({source(0).id});
    editor.setEdge(Editor::Edge{source(0).id, 4});
    EXPECT_EQ(viewer.edgeView().playback(), nullptr);
    editor.setEdge(Editor::Edge{Uuid::random(), 5});
    EXPECT_EQ(viewer.edgeView().playback(), nullptr);
    EXPECT_EQ(edgePlayer().loads.size(), 2u);
}

}  // namespace
}  // namespace tarvi
