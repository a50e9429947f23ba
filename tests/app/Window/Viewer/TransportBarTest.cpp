/*
 * Checks the transport bar's time texts, its play button's tooltip and its height. The bar asks a
 * callback for the time to show, and the tests steer that through a variable, apart from the real
 * position of the player.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "app/Editor/Keys.h"
#include "app/Support/EditorHarness.h"
#include "app/Window/Viewer/TransportBar.h"

namespace tarvi {
namespace {

// A bar over the video player of the small project (12 s, loaded), showing a time of the test's.
class TransportBarTest : public ::testing::Test {
protected:
    TransportBarTest() {
        harness.finishAll();
        EditorHarness::settle();
    }
    ~TransportBarTest() override { Keys::shared().setBindings({}); }

    EditorHarness harness;
    Playback& player = harness.editor->playback();
    double shown = 0;
    // The callback reads the variable when called, so assigning to it is enough to change the
    // time. Declared last because it uses the members above.
    TransportBar bar{player, [this](const Playback&) { return shown; }, new QWidget};
};

TEST_F(TransportBarTest, TimesAreWrittenInFrames) {
    // Frames are cut, not rounded: 1.9995 s is 59.985 frames, so frame 29 of second 1. Times below
    // zero show as zero.
    const std::pair<double, QString> cases[] = {
        {1.5, "00:00:01:15"}, {1.9995, "00:00:01:29"}, {-3, "00:00:00:00"}, {3725.5, "01:02:05:15"},
    };
    for (const auto& [time, text] : cases) {
        shown = time;
        EXPECT_EQ(bar.timeText(), text) << time;
    }
    EXPECT_EQ(bar.lengthText(), "00:00:12:00");
}

TEST_F(TransportBarTest, TheButtonShowsWhatAPressDoesWithTheKeyAsBound) {
    EXPECT_EQ(bar.playButton().toolTip(), "Play (Space)");
    // Playing backward counts as playing, so the button offers a pause.
    player.shuttle(false);  // backward
    EXPECT_EQ(bar.playButton().toolTip(), "Pause (Space)");
    Keys::shared().setBindings({{"play", "k"}});
    EXPECT_EQ(bar.playButton().toolTip(), "Pause (K)");
    player.pause();
    EXPECT_EQ(bar.playButton().toolTip(), "Play (K)");
    bar.playButton().click();
    EXPECT_NE(player.rate(), 0);
}

TEST_F(TransportBarTest, ItIsTheStripsHeightAndFortyMore) {
    auto* strip = new QWidget;
    strip->setFixedHeight(38);
    const TransportBar withStrip(player, [](const Playback& each) { return each.time(); }, strip);
    // 38 for the strip plus 40 for the bar.
    EXPECT_EQ(withStrip.height(), 78);
}

}  // namespace
}  // namespace tarvi
