/*
 * Checks the row that pairs a slider with a number, both editing one value within a range. The
 * tests send mouse and key events to either control and compare the values handed to the owner
 * with what the row displays. A drag is shown while it lasts but handed over only on release, and
 * the row goes on showing its own value until setValue() gives it a new one. The remaining tests
 * cover typed text, how the range decides format and step, and ranges that are empty or replaced.
 */
#include <gtest/gtest.h>

#include <QFormLayout>
#include <QLineEdit>
#include <QTest>

#include <vector>

#include "app/Support/GiveKeys.h"
#include "app/Window/Controls/DraggedNumber.h"
#include "app/Window/Controls/ThinSlider.h"
#include "app/Window/Inspector/SliderRow.h"

namespace tarvi {
namespace {

// A row in a shown window, recording what its owner is handed.
struct ShownRow {
    QWidget window;
    std::vector<double> set;
    // Owned by the window through its layout. The callback captures this, so a ShownRow has to
    // stay where it was built.
    SliderRow* row;

    explicit ShownRow(ClosedRange range, double value = 1) {
        auto* form = new QFormLayout(&window);
        row = slider(*form, "Zoom", value, range, [this](double handed) { set.push_back(handed); });
        window.resize(300, 60);
        window.show();
        giveKeysTo(window);
    }
};

TEST(SliderRow, ADragHandsOverOnlyItsLastValueOnce) {
    ShownRow shown({1, 3});
    ThinSlider& slider = shown.row->thinSlider();
    const int middle = slider.height() / 2;
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(5, middle));
    for (int x = 10; x <= slider.width(); x += 10) QTest::mouseMove(&slider, QPoint(x, middle));
    // The loop moves in tens and may stop short of the edge, so one more move reaches the end
    // exactly.
    QTest::mouseMove(&slider, QPoint(slider.width(), middle));
    // During the drag the row already displays 3, but its owner has heard nothing.
    EXPECT_TRUE(shown.set.empty());
    EXPECT_DOUBLE_EQ(shown.row->displayed(), 3);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(slider.width(), middle));
    EXPECT_EQ(shown.set, std::vector<double>{3});
    // Until the owner's value comes back the row shows its own value again.
    EXPECT_DOUBLE_EQ(shown.row->displayed(), 1);
}

// Counts the times a widget is drawn.
struct Draws : QObject {
    int count = 0;
    explicit Draws(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        // Returning false lets the event go on to the widget; true would swallow it, and the
        // widget would not paint.
        return false;
    }
};

TEST(SliderRow, EachControlIsDrawnAnewWithTheValueTheOtherDrags) {
    ShownRow shown({0, 1}, 0.2);
    ThinSlider& slider = shown.row->thinSlider();
    DraggedNumber& number = shown.row->number();
    // Lets the paints caused by showing the window happen now, so they are not counted as caused
    // by the drag.
    QCoreApplication::processEvents();

    const Draws numberDraws(number);
    const int middle = slider.height() / 2;
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(5, middle));
    QTest::mouseMove(&slider, QPoint(slider.width() - 1, middle));
    QCoreApplication::processEvents();
    EXPECT_GT(numberDraws.count, 0) << "the number is drawn again while the knob moves";
    EXPECT_EQ(number.shownText(), "1.00");
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(slider.width() - 1, middle));
    // Plays the owner's part by handing the value back. Without it the row would return to 0.2 and
    // the second drag would not start from the top. The events are then run so that this repaint
    // is not counted either.
    shown.row->setValue(1);
    QCoreApplication::processEvents();

    const Draws sliderDraws(slider);
    const double knob = slider.knobCentre();
    QTest::mousePress(&number, Qt::LeftButton, {}, QPoint(30, 9));
    // Dragging the number 20 pixels to the left lowers the value, so the knob has to move left
    // too.
    QTest::mouseMove(&number, QPoint(10, 9));
    QCoreApplication::processEvents();
    EXPECT_GT(sliderDraws.count, 0) << "the knob is drawn again while the number is dragged";
    EXPECT_LT(slider.knobCentre(), knob);
    QTest::mouseRelease(&number, Qt::LeftButton, {}, QPoint(10, 9));
    // One value from each of the two drags.
    EXPECT_EQ(shown.set.size(), 2u);
}

TEST(SliderRow, ATypedNumberIsHandedOverClampedAndTextIsNot) {
    // Over the range 1 to 3, 2.5 passes unchanged, 7 is brought down to 3 and "abc" hands over
    // nothing.
    const std::pair<const char*, std::vector<double>> cases[] = {{"2.5", {2.5}}, {"7", {3}}, {"abc", {}}};
    for (const auto& [typed, handed] : cases) {
        ShownRow shown({1, 3});
        DraggedNumber& number = shown.row->number();
        QTest::mouseClick(&number, Qt::LeftButton, {}, QPoint(20, 9));
        ASSERT_TRUE(number.typing());
        number.field()->setText(typed);
        QTest::keyClick(number.field(), Qt::Key_Return);
        EXPECT_EQ(shown.set, handed) << typed;
    }
}

TEST(SliderRow, FormatAndStepFollowTheRange) {
    // The step is a two-hundredth of the range's width: 0.2 to 12 is 11.8 wide and gives 0.059.
    // The ranges up to 10 wide here show two decimals, the wider ones none.
    const struct {
        ClosedRange range;
        const char* format;
        double step;
    } cases[] = {
        {{1, 3}, "%.2f", 0.01},      {{0.2, 12}, "%.0f", 0.059}, {{0, 10}, "%.2f", 0.05},
        {{0.25, 0.75}, "%.2f", 0.0025}, {{-30, 30}, "%.0f", 0.3},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(SliderRow::format(each.range), each.format);
        EXPECT_DOUBLE_EQ(SliderRow::step(each.range), each.step);
    }
}

TEST(SliderRow, AnEmptyRangeHoldsItsLowerEndAndStillDrags) {
    // The upper end lies below the lower one, so the range closes to 5 to 5, and the value 2 lies
    // outside it.
    ShownRow shown({5, 2}, 2);
    EXPECT_EQ(shown.row->range(), (ClosedRange{5, 5}));
    // A two-hundredth of a width of zero would be zero, so the step has to come from elsewhere
    // here.
    EXPECT_GT(SliderRow::step(shown.row->range()), 0);
    ThinSlider& slider = shown.row->thinSlider();
    // With no width, a plain share of the range would be (5 - 5) / 0, which is not finite.
    EXPECT_TRUE(std::isfinite(slider.knobCentre()));
    const int middle = slider.height() / 2;
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(40, middle));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(60, middle));
    DraggedNumber& number = shown.row->number();
    QTest::mousePress(&number, Qt::LeftButton, {}, QPoint(10, 9));
    QTest::mouseMove(&number, QPoint(40, 9));
    QTest::mouseRelease(&number, Qt::LeftButton, {}, QPoint(40, 9));
    // The slider and the number each hand over 5 once, the only value the range holds.
    EXPECT_EQ(shown.set, (std::vector<double>{5, 5}));
}

TEST(SliderRow, ANewRangeReachesBothControls) {
    ShownRow shown({0.2, 10}, 4);
    // The new range is 12.3 wide, so the number drops its decimals, and 12.5 is printed as 12
    // because the tie rounds to the even digit. Going back to a width of 9.8 brings the two
    // decimals back.
    shown.row->setValue(12.5, ClosedRange{0.2, 12.5});
    EXPECT_EQ(shown.row->number().shownText(), "12");
    shown.row->setValue(4, ClosedRange{0.2, 10});
    EXPECT_EQ(shown.row->number().shownText(), "4.00");
}

}  // namespace
}  // namespace tarvi
