/*
 * Checks the order in which Tab visits a window's controls. The stops are worked out from a list
 * of areas: those of each area in turn, read by position within it, then the controls outside them
 * all. The test window is built so that the areas' order on screen and order of creation both
 * disagree with the list, which leaves the list as the one source of the expected result.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "app/Window/TabRing.h"

namespace tarvi {
namespace {

// A window of two areas whose second was made first, as a pane filled later ends up in the
// toolkit's order after every pane made before it.
class TabRingTest : public testing::Test {
protected:
    TabRingTest() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(second);
        layout->addWidget(first);
        // Each area needs its layout before button() runs, because that adds through the layout.
        for (QWidget* area : {second, first}) new QVBoxLayout(area);
        lower = button(*second, "lower");
        upper = button(*first, "upper");
        upperToo = button(*first, "upper too");
        outside = new QPushButton(QStringLiteral("outside"), &window);
        window.show();
    }
    static QPushButton* button(QWidget& area, const char* name) {
        // Made without a parent; the layout gives it one when the area is already set.
        auto* made = new QPushButton(QString::fromLatin1(name));
        area.layout()->addWidget(made);
        return made;
    }
    std::vector<QWidget*> ring() const { return TabRing::stops(window, {first, second}); }

    QWidget window;
    // Members are initialised in the order written, so this area is created before the other. Both
    // pass to the window once its layout takes them, and are deleted with it.
    QWidget* second = new QWidget;
    QWidget* first = new QWidget;
    QPushButton* lower;
    QPushButton* upper;
    QPushButton* upperToo;
    QPushButton* outside;
};

TEST_F(TabRingTest, TheStopsFollowTheAreasThenTheOrderTheyWereMadeIn) {
    EXPECT_EQ(ring(), (std::vector<QWidget*>{upper, upperToo, lower, outside}));
}

TEST_F(TabRingTest, WithinAnAreaTheStopsAreReadTopToBottomAndLeftToRightWhateverTheOrderTheyWereMadeIn) {
    // Made last, a row put first in the area: its right button made before its left one.
    auto* row = new QWidget;
    auto* across = new QHBoxLayout(row);
    auto* right = new QPushButton(QStringLiteral("right"));
    auto* left = new QPushButton(QStringLiteral("left"));
    // A fixed height with centring means the tops of the two buttons need not match, yet they must
    // still be read as one line.
    left->setFixedHeight(30);
    across->addWidget(left, 0, Qt::AlignVCenter);
    across->addWidget(right, 0, Qt::AlignVCenter);
    static_cast<QVBoxLayout*>(first->layout())->insertWidget(0, row);
    row->show();
    // New widgets get their place when the layout next runs. Activating it by hand settles the
    // positions before the ring reads them.
    first->layout()->activate();
    window.layout()->activate();
    EXPECT_EQ(ring(), (std::vector<QWidget*>{left, right, upper, upperToo, lower, outside}));
}

TEST_F(TabRingTest, HiddenDisabledAndUnfocusableControlsAreNoStops) {
    upper->hide();
    lower->setEnabled(false);
    // Still takes focus by mouse, but not by Tab.
    outside->setFocusPolicy(Qt::ClickFocus);
    EXPECT_EQ(ring(), (std::vector<QWidget*>{upperToo}));
}

TEST_F(TabRingTest, TheNextStopGoesRoundBothWays) {
    const std::vector<QWidget*> stops = ring();
    // With the stops upper, upper too, lower and outside, going on from the second crosses into
    // the next area, and each end wraps to the other. A widget that is no stop has no next one, so
    // the result is null.
    EXPECT_EQ(TabRing::next(stops, upperToo, true), lower);
    EXPECT_EQ(TabRing::next(stops, outside, true), upper);
    EXPECT_EQ(TabRing::next(stops, upper, false), outside);
    EXPECT_EQ(TabRing::next(stops, &window, true), nullptr);
}

}  // namespace
}  // namespace tarvi
