#include <QDragEnterEvent>
#include <QDropEvent>

#include <limits>
#include <QMimeData>
#include <QMouseEvent>

#include "app/Support/WaitFor.h"
#include "app/Window/Theme.h"
#include "app/Window/Timeline/Ruler.h"
#include "platform/graphics/Jpeg.h"
#include "tests/app/Window/Timeline/TrackFixture.h"

namespace tarvi {
namespace {

// Two cuts at 100 points per second: 0–6 s of the video plays 54.999–60.999 of the interview,
// 6–10 s the b-roll from 0. Snapping is off unless a test turns it on.
class TrackHoverTest : public TrackFixture {
protected:
    void SetUp() override {
        Project project = projectWith({});
        auto& cuts = project.videos.front().cuts;
        cuts.push_back(Cut{.source = project.sources[0].id, .start = 54.999, .end = 60.999});
        cuts.push_back(Cut{.source = project.sources[1].id, .start = 0, .end = 4});
        open(project);
        editor().setSnapping(false);
        ASSERT_DOUBLE_EQ(track().scale(), 100);
    }

    // A move with no button held, sent as such: QTest's own moves carry the buttons its earlier
    // presses left held, and a double click of another test leaves one so.
    void hover(double x) {
        const QPoint point = at(x, TimelineRow::picture);
        QMouseEvent moved(QEvent::MouseMove, point, track().mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&track(), &moved);
    }
    void leave() {
        QEvent left(QEvent::Leave);
        QCoreApplication::sendEvent(&track(), &left);
    }
    std::optional<double> bladeX() { return track().hover().bladeX(); }
};

TEST_F(TrackHoverTest, WithAltTheBladeMovesAnEighthOfThePointersWay) {
    editor().setSkimming(false);
    editor().setTool(Tool::blade);
    hover(100);
    EXPECT_EQ(bladeX(), 100);
    h->ui.held.option = true;
    hover(180);
    EXPECT_DOUBLE_EQ(*bladeX(), 110);
    // It never leaves the video.
    h->ui.held.option = false;
    hover(1020);
    EXPECT_DOUBLE_EQ(*bladeX(), 1000);
    leave();
    EXPECT_FALSE(bladeX());
}

TEST_F(TrackHoverTest, TheBladeLineSitsOnTheSnappedTime) {
    editor().setSkimming(false);
    editor().setTool(Tool::blade);
    editor().setSnapping(true);
    // The edit at 6 s is within the snap reach.
    hover(603);
    EXPECT_DOUBLE_EQ(*bladeX(), 600);
    h->ui.held.option = true;
    hover(597);
    EXPECT_DOUBLE_EQ(*bladeX(), 600 + (597 - 600) * TrackHover::slowBlade);
}

TEST_F(TrackHoverTest, SkimmingShowsFramesAndLeavingReturnsThePlayer) {
    editor().setFocus(Viewer::source);
    auto& player = h->videoPlayer();
    const std::size_t seeks = player.seeks.size();
    hover(250);
    hover(260);
    // The playhead stays; the player shows the frames.
    EXPECT_DOUBLE_EQ(editor().playback().time(), 0);
    EXPECT_EQ(editor().focus(), Viewer::video);
    ASSERT_EQ(player.seeks.size(), seeks + 2);
    EXPECT_DOUBLE_EQ(player.seeks.back().time, 2.6);
    // The skimmer line is drawn over the rows at the pointer.
    const QImage shown = track().grab().toImage();
    EXPECT_EQ(shown.pixelColor(260, static_cast<int>(track().contentHeight()) - 2).rgb(), Theme::skimmer().rgb());
    leave();
    EXPECT_DOUBLE_EQ(player.seeks.back().time, 0);
    EXPECT_DOUBLE_EQ(editor().playback().time(), 0);
}

// A drag along the ruler seeks; let go, the skimmer line stands at the pointer, not where the
// drag began, though the pointer does not move again.
TEST_F(TrackHoverTest, LetGoAfterADragTheSkimmerStandsAtThePointer) {
    hover(100);
    drag(QPoint(100, Ruler::height / 2), QPoint(400, Ruler::height / 2));
    EXPECT_DOUBLE_EQ(editor().playback().time(), 4);
    EXPECT_EQ(bladeX(), 400);
}

TEST_F(TrackHoverTest, NoSkimWhileEitherPlayerPlays) {
    // The source viewer plays only what it holds.
    editor().holdSource(source(1));
    for (Playback* playing : {&editor().playback(), &editor().source()}) {
        editor().setFocus(Viewer::source);
        playing->playPause();
        ASSERT_NE(playing->rate(), 0);
        const std::size_t seeks = h->videoPlayer().seeks.size();
        hover(250);
        EXPECT_EQ(h->videoPlayer().seeks.size(), seeks);
        EXPECT_EQ(editor().focus(), Viewer::source);
        playing->pause();
        leave();
    }
}

TEST_F(TrackHoverTest, TheLensShowsTheStillOfTheWholeSecondUnderTheBlade) {
    // Stills of 58, 59 and 60 s on disk, told apart by their widths.
    const auto strip = editor().filmstrip(source(0));
    ASSERT_TRUE(strip);
    Files::makeFolders(strip->fileOf(0)->parent_path());
    for (int second : {58, 59, 60})
        Files::writeAtomically(*strip->fileOf(second), Jpeg::encode(VideoFrame::blank(second - 50, 8, PixelLayout::rgb), 0.7));

    editor().setTool(Tool::blade);
    hover(500);
    // With skimming on the viewer shows the frame: no lens.
    EXPECT_FALSE(track().lens());
    editor().setSkimming(false);
    ASSERT_TRUE(track().lens());
    const BladeLens& lens = *track().lens();
    // 5 s into the video is 59.999 s into the interview.
    EXPECT_EQ(lens.source(), source(0));
    EXPECT_EQ(lens.label(), "0:59.99");
    ASSERT_TRUE(waitFor([&] { return !lens.still().isNull(); }));
    EXPECT_EQ(lens.still().width(), 9);
    // It sits 4 points under the picture row, centred on the blade.
    EXPECT_EQ(lens.pos(), QPoint(500 - 88, static_cast<int>(at(0, TimelineRow::picture, 0).y() +
                                                             track().geometry().pictureHeight() + 4)));

    // The b-roll has no stills: the box turns black once its fetch is done.
    int fetched = 0;
    QObject::connect(&lens, &BladeLens::fetched, [&] { ++fetched; });
    hover(700);
    EXPECT_EQ(track().lens(), &lens);
    EXPECT_EQ(lens.source(), source(1));
    EXPECT_EQ(lens.label(), "0:01.00");
    ASSERT_TRUE(waitFor([&] { return fetched == 1; }));
    EXPECT_TRUE(lens.still().isNull());

    leave();
    EXPECT_FALSE(track().lens());
}

TEST_F(TrackHoverTest, TheLensStaysInsideTheVisibleTrack) {
    struct Case {
        double bladeX, offset, width, left;
    } const cases[] = {
        {500, 0, 1024, 412}, {50, 0, 1024, 0}, {1000, 0, 1024, 848}, {1500, 600, 1024, 812}, {100, 0, 150, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(BladeLens::left(c.bladeX, c.offset, c.width), c.left) << c.bladeX << " " << c.width;
}

TEST_F(TrackHoverTest, AScaleThatTurnsNoXIntoATimeTakesNoPointer) {
    QMimeData text;
    text.setText(QStringLiteral("playbook:stock.generator.solid"));
    for (const double scale : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(scale);
        track().setFrozen(scale);
        const std::size_t seeks = h->videoPlayer().seeks.size();
        hover(100);
        EXPECT_FALSE(bladeX());
        EXPECT_EQ(h->videoPlayer().seeks.size(), seeks);
        QTest::mousePress(&track(), Qt::LeftButton, Qt::NoModifier, at(100, TimelineRow::picture));
        EXPECT_FALSE(track().gesture());
        QTest::mouseRelease(&track(), Qt::LeftButton, Qt::NoModifier, at(100, TimelineRow::picture));
        // The release ended the press's hold on the scale.
        track().setFrozen(scale);
        QDragEnterEvent enter(at(100, TimelineRow::picture), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&track(), &enter);
        EXPECT_FALSE(track().drop().at());
        QDropEvent drop(at(100, TimelineRow::picture), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&track(), &drop);
        EXPECT_FALSE(drop.isAccepted());
        QCoreApplication::processEvents();
        EXPECT_TRUE(steps().empty());
    }
}

}  // namespace
}  // namespace tarvi
