/*
 * Checks a slider that keeps no value of its own but reads and writes one through a binding. The
 * recorder behind it holds the value and logs what it hears, so the tests see the written values
 * together with the begin and end of the edit around them. Pointer places, keys and odd ranges are
 * tried at small fixed widths, where the results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QTest>

#include <cmath>
#include <memory>

#include "EditRecorder.h"
#include "app/Window/Controls/ThinSlider.h"

namespace tarvi {
namespace {

// The slider works through the recorder's binding, so the recorder must outlive it; the tests
// declare it first.
std::unique_ptr<ThinSlider> sliderOf(EditRecorder& recorder, ClosedRange range, int width) {
    auto slider = std::make_unique<ThinSlider>(recorder.binding(), range, recorder.editing());
    slider->resize(width, slider->height());
    return slider;
}

// The knob's centre can go from 5 to 105 in a width of 110, so x = 30 gives (30 - 5) / 100 = 0.25.
// Places beyond either end, such as 2 or 108, count as the end. The start of 0.7 is none of the
// expected values, so every click has a change to report.
TEST(ThinSlider, AClickSetsTheValueUnderThePointerAsOneEdit) {
    const std::pair<int, double> cases[] = {{5, 0}, {55, 0.5}, {105, 1}, {0, 0}, {2, 0}, {108, 1}, {110, 1}, {30, 0.25}};
    for (const auto& [x, expected] : cases) {
        EditRecorder recorder{0.7, {}};
        auto slider = sliderOf(recorder, {0, 1}, 110);
        QTest::mouseClick(slider.get(), Qt::LeftButton, {}, QPoint(x, 8));
        EXPECT_DOUBLE_EQ(recorder.value, expected) << "x = " << x;
        EXPECT_EQ(recorder.heard, oneEdit({expected})) << "x = " << x;
    }
}

TEST(ThinSlider, ADragReportsOneBeginAndOneEndAroundItsValues) {
    EditRecorder recorder;
    auto slider = sliderOf(recorder, {-10, 10}, 110);
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(5, 8));
    QTest::mouseMove(slider.get(), QPoint(55, 8));
    QTest::mouseMove(slider.get(), QPoint(80, 30));  // off the slider vertically still follows x
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, QPoint(80, 30));
    // In a range from -10 to 10, x = 55 is half way, 0, and x = 80 is three quarters, 5. The
    // release at the same place adds no second 5.
    EXPECT_EQ(recorder.heard, oneEdit({-10, 0, 5}));

    recorder.heard.clear();
    QTest::mouseMove(slider.get(), QPoint(20, 8));  // no button: nothing
    EXPECT_TRUE(recorder.heard.empty());
}

// The range is 20 wide, so a step is 1. From 9.5 a step would reach 10.5 and stops at 10.
TEST(ThinSlider, TheArrowsStepByATwentiethAndHomeAndEndGoToTheEndsEachPressOneEdit) {
    const struct {
        Qt::Key key;
        double from;
        std::vector<std::string> heard;
    } cases[] = {
        {Qt::Key_Right, 0, oneEdit({1})},  {Qt::Key_Up, 0, oneEdit({1})},     {Qt::Key_Left, 0, oneEdit({-1})},
        {Qt::Key_Down, 0, oneEdit({-1})},  {Qt::Key_Home, 3, oneEdit({-10})}, {Qt::Key_End, 3, oneEdit({10})},
        {Qt::Key_Right, 9.5, oneEdit({10})},
        // At an end already, or a key it does not use: nothing.
        {Qt::Key_End, 10, {}}, {Qt::Key_Left, -10, {}}, {Qt::Key_Space, 0, {}},
    };
    for (const auto& each : cases) {
        EditRecorder recorder{each.from, {}};
        auto slider = sliderOf(recorder, {-10, 10}, 110);
        QTest::keyClick(slider.get(), each.key);
        EXPECT_EQ(recorder.heard, each.heard) << QKeySequence(each.key).toString().toStdString() << " from " << each.from;
    }
}

TEST(ThinSlider, ADragBrokenOffByHidingStillEnds) {
    EditRecorder recorder;
    auto slider = sliderOf(recorder, {0, 1}, 110);
    slider->show();
    QTest::mousePress(slider.get(), Qt::LeftButton, {}, QPoint(55, 8));
    slider->hide();
    // Hiding closes the edit at once, before any release comes.
    EXPECT_EQ(recorder.heard, oneEdit({0.5}));
    QTest::mouseRelease(slider.get(), Qt::LeftButton, {}, QPoint(55, 8));
    // Begin, one value and end: the late release must not end the edit a second time.
    EXPECT_EQ(recorder.heard.size(), 3u);
}

TEST(ThinSlider, KnobFollowsTheValueAndStaysInsideForValuesOutOfRange) {
    EditRecorder recorder{0.5, {}};
    auto slider = sliderOf(recorder, {0, 1}, 110);
    EXPECT_DOUBLE_EQ(slider->knobCentre(), 55);
    // Changed behind the slider's back: the knob's place is worked out from the binding at each
    // call.
    recorder.value = 7;
    EXPECT_DOUBLE_EQ(slider->knobCentre(), 105);
    recorder.value = -3;
    EXPECT_DOUBLE_EQ(slider->knobCentre(), 5);
    // A value that is not a number compares with nothing, so it needs a place of its own: the
    // lower end.
    recorder.value = std::nan("");
    EXPECT_DOUBLE_EQ(slider->knobCentre(), 5);
    EXPECT_TRUE(recorder.heard.empty()) << "drawing never writes the value";
}

// With both ends at 3 there is no extent to divide by, so the knob rests at the lower end and a
// click far to the right still gives 3.
TEST(ThinSlider, ARangeWithoutExtentSetsItsLowerEnd) {
    EditRecorder recorder{3, {}};
    auto slider = sliderOf(recorder, {3, 3}, 110);
    EXPECT_DOUBLE_EQ(slider->knobCentre(), 5);
    QTest::mouseClick(slider.get(), Qt::LeftButton, {}, QPoint(90, 8));
    EXPECT_DOUBLE_EQ(recorder.value, 3);
}

TEST(ThinSlider, NarrowerThanItsKnobTheFractionIsThePointersOffset) {
    EditRecorder recorder;
    auto slider = sliderOf(recorder, {0, 100}, 8);  // usable width -2
    // The offset from 5 is itself the fraction, held between 0 and 1: x = 6 gives 1 and so 100, x
    // = 8 gives 3 and is held at 1, and x = 3 gives -2 and is held at 0.
    const std::pair<int, double> cases[] = {{5, 0}, {6, 100}, {8, 100}, {3, 0}};
    for (const auto& [x, expected] : cases) {
        QTest::mouseClick(slider.get(), Qt::LeftButton, {}, QPoint(x, 8));
        EXPECT_DOUBLE_EQ(recorder.value, expected) << "x = " << x;
    }
}

}  // namespace
}  // namespace tarvi
