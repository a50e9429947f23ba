#include <QScrollBar>
#include <QWheelEvent>

#include "app/Window/Timeline/ResizeGrip.h"
#include "app/Window/Timeline/WheelTurner.h"
#include "tests/app/Window/Timeline/TrackFixture.h"

namespace tarvi {
namespace {

// A widget that keeps the deltas of the wheel events it receives.
class WheelProbe : public QWidget {
public:
    std::vector<std::pair<QPoint, QPoint>> received;  // pixel delta, angle delta

protected:
    void wheelEvent(QWheelEvent* event) override {
        received.emplace_back(event->pixelDelta(), event->angleDelta());
        event->accept();
    }
};

void wheel(QWidget& widget, QPoint pixels, QPoint angle) {
    QWheelEvent event(QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)), pixels, angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &event);
}

TEST(WheelTurner, OverTheTimelineAMostlyVerticalWheelScrollsSideways) {
    struct Case {
        QPoint pixels, angle;
        bool over;
        QPoint wantPixels, wantAngle;
    } const cases[] = {
        // A wheel notch: the same amount sideways.
        {{0, 3}, {0, 360}, true, {3, 0}, {360, 0}},
        {{0, -3}, {0, -360}, true, {-3, 0}, {-360, 0}},
        // A mostly vertical swipe keeps only its vertical amount, moved across.
        {{1, 8}, {2, 16}, true, {8, 0}, {16, 0}},
        // Mostly horizontal, and exactly 45°, pass as they are.
        {{8, 1}, {16, 2}, true, {8, 1}, {16, 2}},
        {{5, 5}, {10, 10}, true, {5, 5}, {10, 10}},
        {{0, 0}, {0, 0}, true, {0, 0}, {0, 0}},
        // Elsewhere nothing changes.
        {{0, 3}, {0, 360}, false, {0, 3}, {0, 360}},
    };
    WheelTurner turner;
    turner.start();
    turner.start();
    for (const Case& c : cases) {
        WheelProbe probe;
        turner.setOver(c.over);
        wheel(probe, c.pixels, c.angle);
        ASSERT_EQ(probe.received.size(), 1u) << "installed once";
        EXPECT_EQ(probe.received[0].first, c.wantPixels);
        EXPECT_EQ(probe.received[0].second, c.wantAngle);
    }
}

TEST(WheelTurner, StoppedOrGoneItTurnsNothing) {
    WheelProbe probe;
    {
        WheelTurner turner;
        turner.setOver(true);
        turner.start();
        turner.stop();
        turner.stop();
        wheel(probe, {0, 3}, {0, 360});
        turner.start();
    }
    wheel(probe, {0, 3}, {0, 360});
    ASSERT_EQ(probe.received.size(), 2u);
    for (const auto& [pixels, angle] : probe.received) EXPECT_EQ(angle, QPoint(0, 360));
}

class TimelineWheelTest : public TrackFixture {
protected:
    void SetUp() override {
        Project project = projectWith({});
        for (int i = 0; i < 10; ++i) project.videos.front().cuts.push_back(Cut{.source = project.sources[0].id, .start = 0, .end = 10});
        open(project);
    }
};

TEST_F(TimelineWheelTest, AWheelOverTheTrackScrollsItSideways) {
    editor().setZoom(4);
    QCoreApplication::processEvents();
    QScrollBar* bar = nullptr;
    for (QScrollBar* each : view->findChildren<QScrollBar*>())
        if (each->orientation() == Qt::Horizontal && each->isVisible()) bar = each;
    ASSERT_TRUE(bar);
    ASSERT_GT(bar->maximum(), 0);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&track(), &enter);
    EXPECT_TRUE(view->wheelTurner().over());
    bar->setValue(500);
    // Wheel towards the person: later in the video.
    wheel(track(), {}, {0, -120});
    EXPECT_GT(bar->value(), 500);
    EXPECT_GT(track().offset(), 500);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&track(), &leave);
    EXPECT_FALSE(view->wheelTurner().over());
}

TEST_F(TimelineWheelTest, DraggingTheGripPassesOnEachMovementsShare) {
    std::vector<double> resized;
    editor().resizeTimeline = [&](double by) { resized.push_back(by); };
    auto* grip = view->findChild<ResizeGrip*>();
    ASSERT_TRUE(grip);
    EXPECT_EQ(grip->geometry(), QRect(0, 0, view->width(), ResizeGrip::gripHeight));
    EXPECT_EQ(grip->toolTip(), "Drag to make the timeline taller or shorter");

    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, QPoint(50, 2));
    for (int y : {12, 22, 32}) QTest::mouseMove(grip, QPoint(50, y));
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, QPoint(50, 32));
    EXPECT_EQ(resized, (std::vector<double>{10, 10, 10}));

    // Upwards: negative; the next drag starts from nothing again.
    resized.clear();
    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, QPoint(50, 2));
    QTest::mouseMove(grip, QPoint(50, -6));
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, QPoint(50, -6));
    EXPECT_EQ(resized, std::vector<double>{-8});

    // Without the action nothing happens, and a press that stays put passes nothing on.
    editor().resizeTimeline = nullptr;
    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, QPoint(50, 2));
    QTest::mouseMove(grip, QPoint(50, 12));
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, QPoint(50, 12));
    editor().resizeTimeline = [&](double by) { resized.push_back(by); };
    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, QPoint(50, 2));
    QTest::mouseMove(grip, QPoint(50, 2));
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, QPoint(50, 2));
    EXPECT_EQ(resized, std::vector<double>{-8});
}

}  // namespace
}  // namespace tarvi
