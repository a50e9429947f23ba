/*
 * Tests the column of track headers beside the timeline: its stored width and the handle that
 * drags it, the rows it lists, and the solo, mute and level controls of the lanes. Clicks and
 * drags go to the real child widgets, found by object name, and the results are read from the
 * preferences, the editor's monitoring or the video's look. Solo lives in the monitoring, while
 * mute and level live in the look's mix, and of these only a level change makes an undo step.
 * Layout follows through the event loop, so the fixture settles after changes that move widgets.
 */
#include "app/Window/Timeline/TrackFixture.h"

#include <cmath>
#include <limits>

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>

#include "app/Window/Controls/ElidedLabel.h"
#include "app/Window/Controls/ThinSlider.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/LaneLevel.h"
#include "app/Window/Timeline/TrackHeaders.h"
#include "core/Format/Mix.h"

namespace tarvi {
namespace {

// The pane with track headers on, over one 10 s cut and an empty look.
class TrackHeadersTest : public TrackFixture {
protected:
    void SetUp() override {
        Project project = projectWith({});
        project.videos[0].cuts = {Cut{.source = project.sources[0].id, .start = 0, .end = 10}};
        open(project);
        // Turned on after opening because open() switches the headers off.
        editor().setHeaders(true);
        settle();
    }

    void settle() { QCoreApplication::processEvents(); }
    TrackHeaders& headers() { return view->headerColumn(); }
    QWidget& header(const char* name) {
        auto* found = headers().findChild<QWidget*>(QStringLiteral("Header.") + QLatin1String(name));
        // A wrong row name ends the test with a message here, since the helpers below use the
        // result without checking it.
        if (!found) throw std::runtime_error(std::string("no header ") + name);
        return *found;
    }
    QAbstractButton& toggle(const char* row, const char* letter) {
        return *header(row).findChild<QAbstractButton*>(QLatin1String(letter));
    }
    QColor nameColour(const char* row) {
        return header(row).findChild<ElidedLabel*>(QStringLiteral("Name"))->colour();
    }
    QWidget& handle() { return *headers().findChild<QWidget*>(QStringLiteral("WidthHandle")); }
    // A press on the handle and two movements to `dx` points right of it, as the pointer makes
    // them: the handle follows the column's edge, the pointer's place on the screen does not.
    void dragHandle(int dx) {
        QWidget& strip = handle();
        const QPointF from(3, 40);
        const QPointF screen = strip.mapToGlobal(from);
        // Takes the distance from the point of the press, not from the last event, and works out
        // the local point anew each time, because the strip may have moved since.
        const auto send = [&](QEvent::Type type, double moved, Qt::MouseButtons buttons) {
            const QPointF global = screen + QPointF(moved, 0);
            QMouseEvent event(type, strip.mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(&strip, &event);
        };
        send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
        // The halfway stop shows that distances are not added up: for 30 points the events say 15
        // and then 30, and the width must grow by 30, not 45.
        send(QEvent::MouseMove, dx / 2.0, Qt::LeftButton);
        send(QEvent::MouseMove, dx, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, dx, Qt::NoButton);
        settle();
    }
};

TEST_F(TrackHeadersTest, AStoredWidthIsDrawnWithinItsBounds) {
    Preferences& preferences = h->preferences;
    EXPECT_EQ(TrackHeaders::storedWidth(preferences), 136);
    struct Case {
        double stored;
        double drawn;
    };
    // Widths are held between 72 and 280 when read, while the preference itself may keep a value
    // outside them.
    for (const Case& c : {Case{100, 100}, Case{10, 72}, Case{500, 280}}) {
        preferences.set(TrackHeaders::widthKey, c.stored);
        EXPECT_EQ(TrackHeaders::storedWidth(preferences), c.drawn) << c.stored;
    }
    // A text written into the file by hand is no width.
    preferences.setJsonText(TrackHeaders::widthKey, "\"wide\"");
    EXPECT_EQ(TrackHeaders::storedWidth(preferences), 136);
}

TEST_F(TrackHeadersTest, EveryRowHasAHeaderLevelWithIt) {
    std::vector<std::string> names;
    for (const auto& row : headers().rows()) names.push_back(row.name);
    // The rows are listed from top to bottom as the track draws them, so this order is part of
    // what is tested.
    EXPECT_EQ(names, (std::vector<std::string>{"Shots", "Overlays", "Video", "Captions", "Playbooks", "Sounds", "Music"}));
    for (const auto& band : track().geometry().rows())
        if (band.row == TimelineRow::sounds) {
            EXPECT_EQ(header("Sounds").geometry().top(), band.top);
        }
    // Rows without a lane show their names only.
    EXPECT_FALSE(header("Captions").findChild<QAbstractButton*>());
    EXPECT_TRUE(toggle("Music", "M").isVisible());
}

TEST_F(TrackHeadersTest, LevelSlidersShowFrom124PointsOn) {
    // One point either side of the limit, so a change from 124 in either direction is noticed.
    for (const double width : {123.0, 124.0}) {
        h->preferences.set(TrackHeaders::widthKey, width);
        settle();
        EXPECT_EQ(headers().width(), width);
        // These are the four rows that have a lane, and with it a level.
        for (const char* row : {"Video", "Playbooks", "Sounds", "Music"})
            EXPECT_EQ(header(row).findChild<LaneLevel*>()->isVisible(), width >= 124) << row << " " << width;
    }
}

TEST_F(TrackHeadersTest, TheWidthHandleDragsWithinItsBoundsFromTheStoredWidth) {
    // 136 less 200 would be negative, so the width stops at 72, and that held value is what gets
    // stored.
    dragHandle(-200);
    EXPECT_EQ(h->preferences.number(TrackHeaders::widthKey), 72);
    EXPECT_EQ(headers().width(), 72);
    // Starts from the stored 72 and ends at 102. Had the overshoot of the last drag been kept, the
    // column would not have grown yet.
    dragHandle(30);
    EXPECT_EQ(h->preferences.number(TrackHeaders::widthKey), 102);
    dragHandle(400);
    EXPECT_EQ(h->preferences.number(TrackHeaders::widthKey), 280);
    EXPECT_EQ(handle().toolTip(), "Drag to make the headers wider or narrower");
}

TEST_F(TrackHeadersTest, SoloDimsTheOtherLanesAndTogglesTheLaneAlone) {
    QTest::mouseClick(&toggle("Sounds", "S"), Qt::LeftButton);
    EXPECT_EQ(editor().monitoring().soloed, (std::set{Monitoring::Lane::sounds}));
    // With one lane soloed, the other lanes are dimmed as unheard. Captions has no lane, so its
    // name keeps the normal colour.
    for (const char* row : {"Video", "Playbooks", "Music"}) EXPECT_EQ(nameColour(row), Theme::tertiary()) << row;
    EXPECT_EQ(nameColour("Sounds"), Theme::secondary());
    EXPECT_EQ(nameColour("Captions"), Theme::secondary());
    // A second solo joins the first instead of replacing it, so both names are bright; clicking
    // Sounds again takes out that lane alone.
    QTest::mouseClick(&toggle("Music", "S"), Qt::LeftButton);
    EXPECT_EQ(nameColour("Music"), Theme::secondary());
    EXPECT_EQ(nameColour("Sounds"), Theme::secondary());
    QTest::mouseClick(&toggle("Sounds", "S"), Qt::LeftButton);
    EXPECT_EQ(editor().monitoring().soloed, (std::set{Monitoring::Lane::music}));
    EXPECT_TRUE(steps().empty());
}

TEST_F(TrackHeadersTest, MuteChangesTheLookWithoutAStep) {
    auto& mute = toggle("Video", "M");
    EXPECT_EQ(mute.toolTip(), "Mute Video, in the export too unless it includes muted rows");
    QTest::mouseClick(&mute, Qt::LeftButton);
    // The video starts without a mix, so the mute has to create one before it can be recorded.
    ASSERT_TRUE(video().look && video().look->mix);
    EXPECT_TRUE(video().look->mix->isMuted(Monitoring::Lane::video));
    EXPECT_EQ(nameColour("Video"), Theme::tertiary());
    EXPECT_TRUE(steps().empty());
}

TEST_F(TrackHeadersTest, ALevelDragChangesOnlyItsTextUntilReleasedThenMakesOneStep) {
    auto* level = header("Sounds").findChild<LaneLevel*>();
    auto* slider = level->findChild<ThinSlider*>();
    EXPECT_EQ(level->toolTip(), "Sounds level: 100%");
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
    QTest::mouseMove(slider, QPoint(10, 8));
    // While the button is down, the new level shows in the tooltip alone; the look still has no
    // mix, so nothing needs undoing until the release.
    EXPECT_NE(level->toolTip(), "Sounds level: 100%");
    EXPECT_FALSE(video().look && video().look->mix);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    ASSERT_TRUE(video().look && video().look->mix);
    EXPECT_NEAR(video().look->mix->level(Monitoring::Lane::sounds), level->value(), 1e-9);
    // The pointer ends at the left part of the slider, so the level must be clearly below the 100%
    // it began with.
    EXPECT_LT(video().look->mix->level(Monitoring::Lane::sounds), 0.5);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Change Levels"}));
}

// Halves round up: 80.5 becomes 81 and 12.5 becomes 13. A level that is not a number reads as 0%,
// and the overlays lane is called Playbooks in the text.
TEST(LaneLevelText, TheTooltipRoundsToWholePercent) {
    EXPECT_EQ(LaneLevel::help(Monitoring::Lane::overlays, 0.805), "Playbooks level: 81%");
    EXPECT_EQ(LaneLevel::help(Monitoring::Lane::music, 0.125), "Music level: 13%");
    EXPECT_EQ(LaneLevel::help(Monitoring::Lane::video, std::nan("")), "Video level: 0%");
}

}  // namespace
}  // namespace tarvi
