#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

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

    // The track's own horizontal scroll bar; null when none shows.
    QScrollBar* horizontalBar() {
        for (QScrollBar* each : view->findChildren<QScrollBar*>())
            if (each->orientation() == Qt::Horizontal && each->isVisible()) return each;
        return nullptr;
    }

    // The pointer moved to a point of the track, and a wheel turned there, as the platform sends
    // them: to the window, which hands them on to the widget under the pointer.
    void pointAt(QPoint point) {
        QWindow* window = view->windowHandle();
        QWindowSystemInterface::handleMouseEvent(window, track().mapTo(view.get(), QPointF(point)),
                                                 track().mapToGlobal(QPointF(point)), Qt::NoButton, Qt::NoButton,
                                                 QEvent::MouseMove);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    void turnTheWheelAt(QPoint point, QPoint angle) {
        QWindowSystemInterface::handleWheelEvent(view->windowHandle(), track().mapTo(view.get(), QPointF(point)),
                                                 track().mapToGlobal(QPointF(point)), {}, angle);
        QWindowSystemInterface::flushWindowSystemEvents();
    }
};

TEST_F(TimelineWheelTest, AWheelOverTheTrackScrollsItSideways) {
    editor().setZoom(4);
    QCoreApplication::processEvents();
    QScrollBar* bar = horizontalBar();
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

// A mouse's wheel notch over a cut, through the window: the track scrolls sideways by what a
// sideways notch scrolls it (towards the person: later in the video), and neither the playhead nor
// the project moves.
TEST_F(TimelineWheelTest, AWheelNotchThroughTheWindowScrollsTheTrackSidewaysAsASidewaysNotchDoes) {
    editor().setZoom(4);
    QCoreApplication::processEvents();
    QScrollBar* bar = horizontalBar();
    ASSERT_TRUE(bar);
    ASSERT_GT(bar->maximum(), 1000);
    bar->setValue(500);
    const QPoint overACut = at(track().offset() + 200, TimelineRow::picture);
    pointAt(overACut);
    ASSERT_TRUE(view->wheelTurner().over()) << "the pointer did not reach the track";
    const double playhead = editor().playback().time();
    const Project project = editor().project();

    const int notch = QApplication::wheelScrollLines() * bar->singleStep();
    struct Case {
        const char* wheel;
        QPoint angle;
        int by;
    } const cases[] = {
        {"down", {0, -120}, notch},
        {"up", {0, 120}, -notch},
        {"right", {-120, 0}, notch},
        {"left", {120, 0}, -notch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wheel);
        const int before = bar->value();
        turnTheWheelAt(overACut, c.angle);
        EXPECT_EQ(bar->value() - before, c.by);
        EXPECT_EQ(track().offset(), bar->value());
    }
    EXPECT_EQ(editor().playback().time(), playhead);
    EXPECT_TRUE(editor().project() == project) << "the wheel changed the project";
    EXPECT_TRUE(steps().empty());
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
