/*
 * Checks how stored preferences are read into a TimelineLook, how the look form's helpers round
 * and word slider values, and that the form and the preferences follow each other. Each test
 * builds its own defaults file in a temporary folder, so values set in one test do not reach the
 * next. The form test goes through real widgets: a mouse press must reach the preferences, and a
 * value set in the preferences must reach a label.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include "app/Editor/Preferences.h"
#include "app/Window/Controls/ThinSlider.h"
#include "app/Window/Timeline/TimelineLook.h"
#include "app/Window/Timeline/TimelineLookForm.h"
#include "platform/system/Defaults.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

class TimelineLookTest : public testing::Test {
protected:
    // The order of these three fields matters: the defaults file lies in the folder and the
    // preferences work on the defaults, so each must be built before the next and destroyed after
    // it.
    TemporaryFolder folder;
    Defaults defaults{folder.path() / "defaults.json"};
    Preferences preferences{defaults};
};

TEST_F(TimelineLookTest, DefaultsWhenNothingOrSomethingElseIsStored) {
    EXPECT_EQ(TimelineLook::current(preferences), (TimelineLook{true, 40, 22, true, 2, 8}));
    // This text and the boolean below are of the wrong kind for their keys, so the names stay on
    // and the 40 stays.
    preferences.set("clipNames", "no");
    preferences.set("clipFilmstrip", true);
    preferences.set("quietLeast", 3.5);
    preferences.set("snapReach", 500.0);  // outside the slider's range: read as stored
    EXPECT_EQ(TimelineLook::current(preferences), (TimelineLook{true, 40, 22, true, 3.5, 500}));
}

TEST_F(TimelineLookTest, WhatTheSlidersStoreAndShow) {
    struct Band {
        double dragged;
        double stored;
        QString text;
    };
    // Heights under 8 snap to 0, which reads as hidden; from 8 on they round to whole points, with
    // 100.5 going up to 101.
    for (const Band& c : {Band{7.9, 0, "Hidden"}, Band{8.0, 8, "8 pt"}, Band{100.5, 101, "101 pt"}, Band{39.4, 39, "39 pt"}}) {
        EXPECT_EQ(TimelineLookForm::bandHeight(c.dragged), c.stored) << c.dragged;
        EXPECT_EQ(TimelineLookForm::bandText(c.stored), c.text);
    }
    EXPECT_EQ(TimelineLookForm::snapReach(7.5), 8);
    EXPECT_EQ(TimelineLookForm::snapReach(23.4), 23);
    EXPECT_EQ(TimelineLookForm::snapText(8), "8 pt");
    // 1.25 lies exactly between two tenths, and the expected text takes the lower one.
    EXPECT_EQ(TimelineLookForm::quietText(1.25), "1.2 s");
    EXPECT_EQ(TimelineLookForm::bandText(40.7), "40 pt");  // a stored fraction is cut off
}

TEST_F(TimelineLookTest, FormWritesThroughAndHidesLongerThanWithoutQuiet) {
    TimelineLookForm form(preferences);
    form.show();
    EXPECT_EQ(form.width(), 300);
    const auto sliders = form.findChildren<ThinSlider*>();
    // Asserted, not expected, because the index 2 below depends on it.
    ASSERT_EQ(sliders.size(), 4u);
    ThinSlider& longerThan = *sliders[2];
    EXPECT_TRUE(longerThan.isVisibleTo(&form));
    // Dragging stores at once, unrounded for "Longer Than".
    // The knob is inset 5 points at each end: 15 % along the track is 0.5 + 0.15 × 5.5.
    const double x = 5 + (longerThan.width() - 10) * 0.15;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 8), QPointF(), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&longerThan, &press);
    const auto stored = preferences.number("quietLeast");
    ASSERT_TRUE(stored);
    EXPECT_NEAR(*stored, 1.325, 1e-9);
    QCheckBox* quiet = nullptr;
    for (QCheckBox* box : form.findChildren<QCheckBox*>())
        if (box->text() == "Quiet Stretches") quiet = box;
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->toolTip(), "Stretches where nobody speaks, dimmed: where a jump cut might go");
    quiet->click();
    EXPECT_EQ(preferences.boolean("clipQuiet"), false);
    EXPECT_FALSE(longerThan.isVisibleTo(&form));
    EXPECT_EQ(preferences.number("quietLeast"), stored);  // hiding keeps the value
    // A change made elsewhere shows at once.
    preferences.set("clipFilmstrip", 0.0);
    bool hidden = false;
    for (QLabel* label : form.findChildren<QLabel*>()) hidden |= label->text() == "Hidden";
    EXPECT_TRUE(hidden);
}

}  // namespace
}  // namespace tarvi
