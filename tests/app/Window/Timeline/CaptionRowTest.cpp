#include "app/Window/Timeline/TrackFixture.h"

#include "app/Window/Timeline/CaptionRow.h"

namespace tarvi {
namespace {

// One 10 s cut of interview.mov from 0 s, so that source time is video time at 100 points per
// second. Its transcript says "Hello there" over 1–3 s, "Second line here" over 5–7 s (split by
// hand into three pieces ending at a quarter and at half of the line) and two short words at 8 s.
class CaptionRowTest : public TrackFixture {
protected:
    void SetUp() override {
        Project project = projectWith({});
        const Uuid interview = project.sources[0].id;
        project.videos[0].cuts = {Cut{.source = interview, .start = 0, .end = 10}};
        Transcript transcript;
        transcript.lines = {Line{.start = 1, .end = 3, .text = "Hello there"},
                            Line{.start = 5, .end = 7, .text = "Second line here"},
                            Line{.start = 8, .end = 8.18, .text = "Oh"}, Line{.start = 9, .end = 9.2, .text = "Ah"}};
        project.transcripts[interview] = transcript;
        hello = transcript.lines[0].id;
        second = transcript.lines[1].id;
        oh = transcript.lines[2].id;
        ah = transcript.lines[3].id;
        Look look;
        look.captions.lines = {CaptionLine{.line = second,
                                           .pieces = std::vector<CaptionLine::Piece>{{.text = "Second", .until = 0.25},
                                                                                     {.text = "line", .until = 0.5},
                                                                                     {.text = "here"}}}};
        project.videos[0].look = look;
        open(project);
        editor().setSnapping(false);
    }

    // A fresh pane on the same project, for the next case of a table.
    void reopen() {
        view.reset();
        h.reset();
        SetUp();
    }
    // The line's own times as the captions row reads them.
    std::pair<double, double> times(const Uuid& line) { return *CaptionRow::times(editor().project(), video(), line); }
    const CaptionLine* own(const Uuid& line) { return video().look->captions.line(line); }
    // A point on the captions row at track x.
    QPoint on(double x) { return at(x, TimelineRow::captions); }
    void press(QPoint point) { QTest::mousePress(&track(), Qt::LeftButton, Qt::NoModifier, point); }
    void release(QPoint point) { QTest::mouseRelease(&track(), Qt::LeftButton, Qt::NoModifier, point); }

    Uuid hello, second, oh, ah;
};

TEST_F(CaptionRowTest, TheRowShowsABlockPerCue) {
    const auto& blocks = track().layout().captions().blocks();
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_EQ(blocks[0].frame(100, 0), QRectF(100, 3, 199, 18));
    // The pieces split by hand are picked one by one; a whole line as a whole.
    EXPECT_EQ(blocks[0].pick(), Pick::caption(hello));
    EXPECT_EQ(blocks[2].pick(), Pick::caption(second, 1));
    EXPECT_EQ(track().toolTipAt(on(150)), "Hello there");
}

TEST_F(CaptionRowTest, AMovementOfMoreThanTwoPointsMovesTheLineByTheWholeTranslation) {
    struct Case {
        int dx;
        double start;
        std::vector<std::string> steps;
    };
    for (const Case& c : {Case{2, 1, {}}, Case{-2, 1, {}}, Case{3, 1.03, {"Move Caption"}},
                          Case{-50, 0.5, {"Move Caption"}}}) {
        SCOPED_TRACE(c.dx);
        reopen();
        press(on(150));
        QTest::mouseMove(&track(), on(150 + c.dx / 2.0));
        QTest::mouseMove(&track(), on(150 + c.dx));
        release(on(150 + c.dx));
        EXPECT_NEAR(times(hello).first, c.start, 1e-9);
        EXPECT_NEAR(times(hello).second, c.start + 2, 1e-9);
        EXPECT_EQ(steps(), c.steps);
        EXPECT_EQ(editor().timelinePicks(), (std::vector<Pick>{Pick::caption(hello)}));
    }
}

TEST_F(CaptionRowTest, HandlesRetimeOneEndAndNeverLeaveTheLineShorterThanATenth) {
    struct Case {
        double pressX;
        int dx;
        double start;
        double end;
    };
    // The start handle dragged past the end, the end handle before the start, and each a little.
    for (const Case& c : {Case{101, 400, 2.9, 3}, Case{297, -400, 1, 1.1}, Case{103, 20, 1.2, 3},
                          Case{296, 30, 1, 3.3}}) {
        SCOPED_TRACE(c.pressX);
        reopen();
        drag(on(c.pressX), on(c.pressX + c.dx));
        EXPECT_NEAR(times(hello).first, c.start, 1e-9);
        EXPECT_NEAR(times(hello).second, c.end, 1e-9);
        EXPECT_EQ(steps(), (std::vector<std::string>{"Retime Caption"}));
    }
}

TEST_F(CaptionRowTest, ALineAtItsShortestStillMoves) {
    // 9.2 − 9.1 rounds below a tenth: the start stops just before, and the line still moves.
    const Uuid line = editor().project().transcripts.begin()->second->lines[3].id;
    drag(on(901), on(951));
    ASSERT_NEAR(times(line).first, 9.1, 1e-9);
    drag(on(914), on(934));
    EXPECT_NEAR(times(line).first, 9.3, 1e-9);
    EXPECT_NEAR(times(line).second, 9.4, 1e-9);
    EXPECT_GE(times(line).second - times(line).first, 0.1);
}

TEST_F(CaptionRowTest, ABlockOf18PointsOrLessHasNoHandles) {
    struct Case {
        std::size_t line;
        double left;
        double start;
        double end;
    };
    // "Oh" is 17 points wide and moves whole; "Ah", 19 wide, retimes its start from its left edge,
    // up to a tenth before its end (where 9.2 − 9.1 rounds below a tenth).
    for (const Case& c : {Case{2, 800, 8.3, 8.48}, Case{3, 900, 9.1, 9.2}}) {
        reopen();
        const Uuid line = editor().project().transcripts.begin()->second->lines[c.line].id;
        drag(on(c.left + 1), on(c.left + 31));
        EXPECT_NEAR(times(line).first, c.start, 1e-9);
        EXPECT_NEAR(times(line).second, c.end, 1e-9);
    }
}

TEST_F(CaptionRowTest, TheHandlesOfPiecesMoveWhereTheyMeetOrTheLinesEnds) {
    // The pieces lie over 500–549, 550–599 and 600–699.
    struct Case {
        double pressX;
        int dx;
        std::optional<double> start;
        std::optional<double> end;
        std::vector<std::optional<double>> untils;
    };
    for (const Case& c : {
             // The first piece's end and the second's start are the same boundary.
             Case{546, 20, {}, {}, {0.35, 0.5, {}}},
             Case{552, 20, {}, {}, {0.35, 0.5, {}}},
             // Between the second and the third.
             Case{596, -30, {}, {}, {0.25, 0.35, {}}},
             // The outer handles retime the line.
             Case{502, -100, 4, 7, {0.25, 0.5, {}}},
             Case{696, 50, 5, 7.5, {0.25, 0.5, {}}},
             // A boundary dragged onto its neighbour stops where it last was: at the movement
             // halfway there.
             Case{546, 60, {}, {}, {0.4, 0.5, {}}},
             // The middle of any piece moves the whole line.
             Case{575, 100, 6, 8, {0.25, 0.5, {}}},
         }) {
        SCOPED_TRACE(c.pressX);
        reopen();
        drag(on(c.pressX), on(c.pressX + c.dx));
        const CaptionLine* line = own(second);
        ASSERT_TRUE(line && line->pieces);
        EXPECT_EQ(line->start.has_value(), c.start.has_value());
        if (c.start) {
            EXPECT_NEAR(*line->start, *c.start, 1e-9);
        }
        if (c.end) {
            EXPECT_NEAR(*line->end, *c.end, 1e-9);
        }
        ASSERT_EQ(line->pieces->size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ((*line->pieces)[i].until.has_value(), c.untils[i].has_value()) << i;
            if (c.untils[i]) {
                EXPECT_NEAR(*(*line->pieces)[i].until, *c.untils[i], 1e-9) << i;
            }
        }
    }
}

TEST_F(CaptionRowTest, AClickNarrowsOrDropsPicks) {
    // Picks by name: h "Hello there" (the one clicked), m the middle piece of the split line.
    struct Case {
        bool command;
        std::string before;
        std::string after;
    };
    for (const Case& c : {Case{false, "hm", "h"}, Case{true, "hm", "m"}, Case{true, "m", "mh"}, Case{false, "", "h"}}) {
        SCOPED_TRACE(c.before);
        reopen();
        const auto picks = [&](const std::string& names) {
            std::vector<Pick> made;
            for (const char name : names) made.push_back(name == 'h' ? Pick::caption(hello) : Pick::caption(second, 1));
            return made;
        };
        editor().setPicks(picks(c.before));
        h->ui.held.command = c.command;
        click(on(150));
        EXPECT_EQ(editor().timelinePicks(), picks(c.after));
        EXPECT_TRUE(steps().empty());
    }
}

TEST_F(CaptionRowTest, ResetTimingReturnsTheLineToItsTranscriptTimes) {
    drag(on(552), on(572));
    // The middle piece now lies over 570–599.
    drag(on(585), on(685));
    ASSERT_NEAR(times(second).first, 6, 1e-9);
    EXPECT_EQ(menuTitles(on(685)), (std::vector<QString>{"Reset Timing"}));
    choose(on(685), "Reset Timing");
    EXPECT_EQ(times(second), (std::pair<double, double>{5, 7}));
    EXPECT_FALSE((*own(second)->pieces)[0].until);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Retime Caption", "Move Caption", "Reset Caption Timing"}));
}

TEST_F(CaptionRowTest, SnappingPullsTheGrabbedPiecesEdges) {
    editor().setSnapping(true);
    // The playhead at 3.5 s: a start dragged to 3.47 s snaps onto it, within 8 points.
    editor().playback().seek(3.5);
    drag(on(150), on(150 + 247));
    EXPECT_NEAR(times(hello).first, 3.5, 1e-9);
    h->ui.held.option = true;
    drag(on(400), on(403));
    EXPECT_NEAR(times(hello).first, 3.53, 1e-9);
}

}  // namespace
}  // namespace tarvi
