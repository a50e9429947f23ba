/*
 * Drives the track's pointer gestures with pressed, moved and released mouse events and checks the
 * cuts, picks and undo steps they leave. A press picks the gesture from the tool and the place,
 * the moves carry it on, and the release ends it. Trim and slip change the video while the pointer
 * moves, whereas the blade and a moved cut take effect on release. Positions are track points at
 * 100 per second, so a distance of 50 points is half a second.
 */
#include <variant>

#include "tests/app/Window/Timeline/TrackFixture.h"

namespace tarvi {
namespace {

// At 100 points per second: a 12-point cut (x 0–12), a 300-point one (12–312) and the rest.
class TrackGestureTest : public TrackFixture {
protected:
    void SetUp() override {
        Project project = projectWith({});
        auto& cuts = project.videos.front().cuts;
        // The cuts last 0.12 s, 3 s and 6.88 s, exactly 10 s together, which is what makes the
        // scale 100. A change to one length needs a matching change to another.
        cuts.push_back(Cut{.source = project.sources[0].id, .start = 100, .end = 100.12});
        cuts.push_back(Cut{.source = project.sources[0].id, .start = 200, .end = 203});
        cuts.push_back(Cut{.source = project.sources[1].id, .start = 10, .end = 16.88});
        open(project);
        ASSERT_DOUBLE_EQ(track().scale(), 100);
    }

    QPoint picture(double x) { return at(x, TimelineRow::picture); }
    // The reference points into the editor's current video, so a test that edits the cuts must
    // copy the id first.
    const Uuid& cutId(std::size_t i) { return video().cuts[i].id; }
};

TEST_F(TrackGestureTest, APressChoosesItsGestureByToolAndPlace) {
    // The edge zones depend on the length of the cut. In the long cut, 7 points from an edge trims
    // and 9 does not. In the 12-point cut, x 3 and x 10 trim but the middle at x 6 still moves, so
    // a short cut can be grabbed too. The hand moves even at an edge, and the trim tool slips
    // where it is clear of the edges.
    enum class Want { none, trimStart, trimEnd, slip, move, click };
    struct Case {
        Tool tool;
        double x;
        Want want;
    } const cases[] = {
        {Tool::select, 3, Want::trimStart},   {Tool::select, 6, Want::move},     {Tool::trim, 6, Want::slip},
        {Tool::select, 10, Want::trimEnd},    {Tool::hand, 3, Want::move},       {Tool::hand, 10, Want::move},
        {Tool::select, 19, Want::trimStart},  {Tool::select, 21, Want::move},    {Tool::select, 305, Want::trimEnd},
        {Tool::trim, 303, Want::slip},        {Tool::blade, 150, Want::click},   {Tool::select, 1005, Want::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << RawValues<Tool>::table[static_cast<int>(c.tool)].second << " at " << c.x);
        editor().setTool(c.tool);
        QTest::mousePress(&track(), Qt::LeftButton, Qt::NoModifier, picture(c.x));
        const auto& gesture = track().gesture();
        Want got = Want::none;
        // Past the last cut there is no gesture object, yet the press still counts as under way
        // until it is released.
        if (gesture) {
            const auto& kind = gesture->kind();
            if (const auto* trim = std::get_if<TrackGesture::Trim>(&kind))
                got = trim->start ? Want::trimStart : Want::trimEnd;
            else if (std::holds_alternative<TrackGesture::Slip>(kind))
                got = Want::slip;
            else if (std::holds_alternative<TrackGesture::Move>(kind))
                got = Want::move;
            else
                got = Want::click;
        }
        EXPECT_EQ(got, c.want);
        // Only trim and slip hold the scale, since they edit while the pointer is down; moves and
        // clicks leave it free.
        const bool freezes = c.want == Want::trimStart || c.want == Want::trimEnd || c.want == Want::slip;
        EXPECT_EQ(track().frozen().has_value(), freezes);
        EXPECT_TRUE(track().gestureUnderWay());
        // Released where it was pressed, so each case starts without a gesture left over from the
        // one before.
        QTest::mouseRelease(&track(), Qt::LeftButton, Qt::NoModifier, picture(c.x));
        EXPECT_FALSE(track().frozen());
        EXPECT_FALSE(track().gestureUnderWay());
    }
    // Presses that moved nothing made no step; only the blade's click split.
    EXPECT_EQ(steps(), std::vector<std::string>{"Blade"});
}

TEST_F(TrackGestureTest, TheBladeSplitsOnReleaseAtThePressedTime) {
    editor().setTool(Tool::blade);
    drag(picture(150), picture(250));
    ASSERT_EQ(video().cuts.size(), 4u);
    // The press at x 150 is 1.5 s into the video. The second cut starts at 0.12 s, so the split
    // falls 1.38 s into it, at 201.38 s of its source; the release at x 250 does not count.
    EXPECT_DOUBLE_EQ(video().cuts[1].end, 201.38);
    EXPECT_EQ(steps(), std::vector<std::string>{"Blade"});
}

TEST_F(TrackGestureTest, AShortDragPicksAndSeeksALongerOneMovesTheCut) {
    const Uuid second = cutId(1);
    drag(picture(150), picture(153));
    EXPECT_EQ(editor().picked(), Pick::cut(second));
    // Three points of movement still count as a click, and the time sought is that of the press,
    // 1.5 s, not of the release at 1.53 s.
    EXPECT_DOUBLE_EQ(editor().playback().time(), 1.5);
    EXPECT_TRUE(steps().empty());

    // Dragged onto the first cut: it goes before it.
    drag(picture(150), picture(4));
    EXPECT_EQ(cutId(0), second);
    EXPECT_EQ(steps(), std::vector<std::string>{"Move Cut"});
}

TEST_F(TrackGestureTest, ACutDroppedBackOverItselfStaysWhereItWas) {
    const std::vector<Uuid> before{cutId(0), cutId(1), cutId(2)};
    // Over its own first half, then over its second half: each drop names a place next to itself.
    for (const double to : {100.0, 250.0}) {
        drag(picture(150), picture(to));
        EXPECT_EQ((std::vector<Uuid>{cutId(0), cutId(1), cutId(2)}), before) << "dropped at " << to;
    }
    EXPECT_EQ(editor().picked(), Pick::cut(before[1]));
}

TEST_F(TrackGestureTest, AMovingCutIsDrawnShiftedByTheDragHoweverLong) {
    // Most of the second cut (x 12–312) as the track draws it at rest, away from the insertion
    // marker wherever the drag puts it.
    QRect row;
    for (const auto& band : track().geometry().rows())
        if (band.row == TimelineRow::picture)
            row = QRectF(0, band.top, 1, band.bottom - band.top).toAlignedRect().adjusted(0, 1, 0, -1);
    const auto drawn = [this, row](int left) {
        // The copied strip is 260 points wide. Starting at x 22 it covers 22 to 282, well inside
        // the cut's 12 to 312, so its edges stay out of the comparison.
        return track().grab().toImage().copy(QRect(left - static_cast<int>(track().offset()), row.top(), 260, row.height()));
    };
    const QImage atRest = drawn(22);
    QTest::mousePress(&track(), Qt::LeftButton, Qt::NoModifier, picture(150));
    for (const int by : {300, 500, 700}) {
        QTest::mouseMove(&track(), picture(150 + by));
        EXPECT_EQ(drawn(22 + by), atRest) << "dragged " << by << " points";
    }
    QTest::mouseRelease(&track(), Qt::LeftButton, Qt::NoModifier, picture(850));
    EXPECT_EQ(steps(), std::vector<std::string>{"Move Cut"});
}

TEST_F(TrackGestureTest, TrimAndSlipEditLiveUnderTheFrozenScaleAndMakeOneStep) {
    const Uuid second = cutId(1);
    // The start edge of the second cut, dragged half a second right.
    QTest::mousePress(&track(), Qt::LeftButton, Qt::NoModifier, picture(14));
    QTest::mouseMove(&track(), picture(40));
    QTest::mouseMove(&track(), picture(64));
    EXPECT_DOUBLE_EQ(video().cuts[1].start, 200.5);
    // The video is shorter now, yet the scale of the press holds.
    EXPECT_DOUBLE_EQ(track().scale(), 100);
    QTest::mouseRelease(&track(), Qt::LeftButton, Qt::NoModifier, picture(64));
    EXPECT_EQ(editor().picked(), Pick::cut(second));

    editor().setTool(Tool::trim);
    drag(picture(150), picture(250));
    // Dragging to the right brings in earlier footage: both ends go back by 1 s, from 200.5 and
    // 203 to 199.5 and 202, and the length stays at 2.5 s.
    EXPECT_DOUBLE_EQ(video().cuts[1].start, 199.5);
    EXPECT_DOUBLE_EQ(video().cuts[1].end, 202);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Trim", "Slip"}));
}

TEST_F(TrackGestureTest, APressPastTheLastCutClearsThePickAndSeeksToTheEnd) {
    // Set beforehand so that the test sees the pick being cleared and not merely absent.
    editor().setPicked(Pick::cut(cutId(0)));
    drag(picture(1005), picture(1010));
    EXPECT_FALSE(editor().picked());
    // The player stops on the last frame.
    EXPECT_DOUBLE_EQ(editor().playback().time(), 299.0 / 30);
}

}  // namespace
}  // namespace tarvi
