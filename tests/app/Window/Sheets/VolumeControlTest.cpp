/*
 * Checks that the volume control and the volume behind it stay in step, whichever of them is
 * changed. Presses on the button and slider go through the control, and the results are read from
 * the volume, the tooltip and the slider's opacity. Level and muted state are separate: muting
 * keeps the level, and a level of zero is not muted.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QTest>

#include "app/Support/MemoryVolumeStore.h"
#include "app/Window/Controls/ThinSlider.h"
#include "app/Window/Sheets/VolumeControl.h"

namespace tarvi {
namespace {

class VolumeControlTest : public ::testing::Test {
protected:
    // Outlives the store built on it and receives what is saved, so the tests can read the stored
    // level here. Volume and control depend on the members above them, so the order matters.
    MemoryVolumeStore::Values values;
    PreviewVolume volume{std::make_unique<MemoryVolumeStore>(values)};
    VolumeControl control{volume};

    VolumeControlTest() {
        control.resize(control.sizeHint());
        control.show();
    }
    static double opacity(VolumeControl& shown) {
        return static_cast<QGraphicsOpacityEffect*>(shown.slider().graphicsEffect())->opacity();
    }
    // A press on the slider at a share of its usable width.
    static void press(VolumeControl& shown, double share) {
        // The usable width leaves 5 pixels free at each end: a slider 110 wide pressed at 0.25
        // gets x = 5 + 0.25 * 100 = 30. The cast drops fractions, so levels are compared with some
        // tolerance.
        ThinSlider& slider = shown.slider();
        const int x = static_cast<int>(5 + share * (slider.width() - 10));
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(x, slider.height() / 2));
    }
};

TEST_F(VolumeControlTest, MutingKeepsTheLevel) {
    volume.setLevel(0.6);
    control.muteButton().click();
    EXPECT_TRUE(volume.muted());
    EXPECT_DOUBLE_EQ(volume.level(), 0.6);
    EXPECT_EQ(volume.symbol(), "speaker.slash.fill");
    EXPECT_EQ(control.muteButton().toolTip(), "Unmute the viewers");
    EXPECT_DOUBLE_EQ(opacity(control), 0.5);
    control.muteButton().click();
    EXPECT_FALSE(volume.muted());
    EXPECT_DOUBLE_EQ(volume.level(), 0.6);
    EXPECT_EQ(control.muteButton().toolTip(), "Mute the viewers");
    EXPECT_DOUBLE_EQ(opacity(control), 1.0);
}

TEST_F(VolumeControlTest, MovingTheSliderUnmutes) {
    volume.setMuted(true);
    press(control, 0.25);
    EXPECT_FALSE(volume.muted());
    EXPECT_NEAR(volume.level(), 0.25, 0.03);
    EXPECT_EQ(volume.symbol(), "speaker.wave.1.fill");
    EXPECT_DOUBLE_EQ(opacity(control), 1.0);
}

TEST_F(VolumeControlTest, LevelZeroShowsTheSlashedSpeakerUnmuted) {
    press(control, 0);
    EXPECT_DOUBLE_EQ(volume.level(), 0);
    EXPECT_FALSE(volume.muted());
    EXPECT_EQ(volume.symbol(), "speaker.slash.fill");
    // The tooltip follows the muted state and not the symbol: the speaker is slashed, yet the
    // button still offers to mute.
    EXPECT_EQ(control.muteButton().toolTip(), "Mute the viewers");
}

TEST_F(VolumeControlTest, EveryWindowsSliderFollows) {
    VolumeControl other(volume);
    other.resize(other.sizeHint());
    other.show();
    // Pressing one control must move the knob of the other, which shares nothing with it but the
    // volume.
    press(control, 0.9);
    EXPECT_NEAR(other.slider().knobCentre(), control.slider().knobCentre(), 0.01);
    EXPECT_GT(other.slider().knobCentre(), other.slider().width() * 0.8);
    EXPECT_EQ(values.level, volume.level());
}

}  // namespace
}  // namespace tarvi
