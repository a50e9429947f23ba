/*
 * Checks the strip under the video viewer: pressing and dragging on it seek the video, and a
 * playhead marks the player's time. Positions map evenly from the strip's width to the video's
 * length, so the expected times follow from the width and cut length given to open. Pressing
 * pauses playback until the release.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Window/Viewer/VideoStrip.h"

namespace tarvi {
namespace {

// The first video made of two cuts of `half` seconds each, loaded in the video player.
Project videoOf(double half) {
    Project project = smallProject();
    // Two cuts make the video twice the given length, so a seek across the strip runs over a cut
    // boundary.
    project.videos[0].cuts = {Cut{.source = project.sources[0].id, .start = 0, .end = half},
                              Cut{.source = project.sources[1].id, .start = 0, .end = half}};
    return project;
}

class VideoStripTest : public ::testing::Test {
protected:
    void open(double half, int width) {
        harness = std::make_unique<EditorHarness>(videoOf(half));
        // The loads are finished before the strip is made, so the video is ready to seek when a
        // test starts.
        harness->finishAll();
        EditorHarness::settle();
        strip = std::make_unique<VideoStrip>(*harness->editor);
        strip->resize(width, VideoStrip::stripHeight);
    }
    Playback& player() { return harness->editor->playback(); }

    std::unique_ptr<EditorHarness> harness;
    std::unique_ptr<VideoStrip> strip;
};

TEST_F(VideoStripTest, APressSeeksAndPausesAndTheReleasePlaysOnOnlyIfItPlayed) {
    for (const bool playing : {true, false}) {
        open(30, 400);
        if (playing) player().playPause();
        // On 400 pixels for 60 s, x = 200 is 30 s, and x = 100 in the drag below is 15 s.
        QTest::mousePress(strip.get(), Qt::LeftButton, {}, QPoint(200, 19));
        EXPECT_DOUBLE_EQ(player().time(), 30);
        EXPECT_EQ(player().player().rate(), 0) << playing;
        QTest::mouseMove(strip.get(), QPoint(100, 19));
        EXPECT_DOUBLE_EQ(player().time(), 15);
        QTest::mouseRelease(strip.get(), Qt::LeftButton, {}, QPoint(100, 19));
        // The rate before the press decides: a video that was playing goes on, a paused one stays
        // paused.
        EXPECT_EQ(player().player().rate() != 0, playing);
    }
}

TEST_F(VideoStripTest, PastEitherEdgeTheSeekIsHeldInsideTheVideo) {
    open(30, 400);
    // The end is the start of the last frame.
    const std::pair<int, double> cases[] = {{460, 1799.0 / 30}, {-30, 0}, {400, 1799.0 / 30}, {0, 0}};
    // 60 s at 30 frames a second is 1800 frames, so the last starts at 1799 / 30, about 59.97 s.
    // Points left of the strip give 0.
    for (const auto& [x, expected] : cases) {
        QTest::mouseClick(strip.get(), Qt::LeftButton, {}, QPoint(x, 19));
        EXPECT_NEAR(player().time(), expected, 1e-9) << x;
    }
}

TEST_F(VideoStripTest, APressTakesTheFocus) {
    open(30, 400);
    harness->editor->setFocus(Viewer::source);
    QTest::mouseClick(strip.get(), Qt::LeftButton, {}, QPoint(10, 19));
    EXPECT_EQ(harness->editor->focus(), Viewer::video);
}

TEST_F(VideoStripTest, ThePlayheadIsCentredOnThePlayersTime) {
    open(60, 1000);  // 120 s
    // 30 s of 120 on 1000 pixels is x = 250; the playhead is 2 wide, so its left edge is 249. At
    // time 0 it is not pushed inside, and half of it falls off the strip at −1.
    const std::pair<double, double> cases[] = {{30, 249}, {0, -1}, {60, 499}};
    for (const auto& [time, left] : cases) {
        player().seek(time);
        EXPECT_DOUBLE_EQ(strip->playheadRect().left(), left) << time;
        EXPECT_DOUBLE_EQ(strip->playheadRect().width(), 2);
    }
}

}  // namespace
}  // namespace tarvi
