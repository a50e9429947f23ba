#include <gtest/gtest.h>

#include "core/Render/CaptionCue.h"

namespace tarvi {
namespace {

struct Fixture {
    Project project;
    Video video;
    Uuid source = Uuid::random();

    Line& line(double start, double end, std::string text) {
        Transcript& transcript = project.transcripts[source].edit();
        transcript.lines.push_back(Line{Uuid::random(), start, end, std::move(text), std::nullopt});
        return transcript.lines.back();
    }
    void cut(double start, double end) {
        Cut c;
        c.source = source;
        c.start = start;
        c.end = end;
        video.cuts.push_back(c);
    }
    CaptionLine& override(const Line& l) {
        if (!video.look) video.look = Look{};
        video.look->captions.lines.push_back(CaptionLine{.line = l.id});
        return video.look->captions.lines.back();
    }
    std::vector<CaptionCue> cues() { return CaptionCue::cues(video, project); }
};

TEST(CaptionCue, LinesMustReachMoreThanAFewHundredthsIntoTheCut) {
    Fixture f;
    f.cut(10, 20);
    f.line(5, 10.05, "early");
    f.line(5, 10.06, "reaches");
    f.line(19.95, 25, "late");
    const auto cues = f.cues();
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].text, "reaches");
    EXPECT_DOUBLE_EQ(cues[0].start, 0);
    EXPECT_NEAR(cues[0].end, 0.06, 1e-9);
    EXPECT_FALSE(cues[0].piece);
}

TEST(CaptionCue, AsidesGoneLinesAndOverridesShapeTheCues) {
    Fixture f;
    f.cut(0, 30);
    f.line(1, 2, "[laughs]");
    f.line(2, 3, "Well [laughs] okay");
    Line& gone = f.line(3, 4, "gone");
    gone.gone = true;
    const Line moved = f.line(5, 6, "moved");
    f.override(moved).start = 7.5;
    f.override(gone).hidden = false;
    const auto cues = f.cues();
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].text, "Well   okay");
    EXPECT_DOUBLE_EQ(cues[1].start, 7.5) << "the override's start";
    EXPECT_DOUBLE_EQ(cues[1].end, 6) << "the line's own end";
}

TEST(CaptionCue, ALineUnderTwoCutsIsCaptionedInEachClippedToIt) {
    Fixture f;
    f.cut(0, 4);
    f.cut(2, 6);
    f.line(1, 5, "hello there");
    const auto cues = f.cues();
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_DOUBLE_EQ(cues[0].start, 1);
    EXPECT_DOUBLE_EQ(cues[0].end, 4);
    EXPECT_DOUBLE_EQ(cues[1].start, 4);
    EXPECT_DOUBLE_EQ(cues[1].end, 7);
}

TEST(CaptionCue, LongLinesSplitByCharactersAndShareTheTimeInProportion) {
    Fixture f;
    f.cut(0, 30);
    const Line line = f.line(0, 4.2, "the quick brown fox jumps over the lazy dog");
    CaptionLine& o = f.override(line);
    o.big = true;
    o.stress = std::vector<std::int64_t>{1};
    o.move = Move{};
    const auto cues = f.cues();
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(cues[0].piece, 0);
    EXPECT_EQ(cues[1].piece, 1);
    EXPECT_NEAR(cues[0].end, 4.2 * 19 / 42, 1e-9);
    EXPECT_DOUBLE_EQ(cues[1].start, cues[0].end);
    EXPECT_DOUBLE_EQ(cues[1].end, 4.2);
    for (const auto& cue : cues) {
        EXPECT_TRUE(cue.big);
        EXPECT_TRUE(cue.stress.empty()) << "a line's stress applies only while it is one cue";
        EXPECT_TRUE(cue.move);
        EXPECT_FALSE(cue.byHand);
    }
    // A style whose pieces may be longer keeps the line whole, with its stress.
    CaptionStyle roomy;
    roomy.most = 100;
    f.video.look->captions.style = roomy;
    EXPECT_EQ(f.cues()[0].stress, (std::vector<std::int64_t>{1}));
}

TEST(CaptionCue, HandMadePiecesAreTakenOnlyWhenTheyMakeUpTheLine) {
    CaptionCue whole{.start = 4, .end = 8, .text = "Hello world", .line = Uuid::random()};
    CaptionLine o;
    o.pieces = std::vector<CaptionLine::Piece>{{.text = "Hello", .until = 0.25, .stress = std::vector<std::int64_t>{0}},
                                               {.text = " world", .hidden = true}};
    auto cues = CaptionCue::pieces(whole, &o, 24);
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_TRUE(cues[0].byHand);
    EXPECT_DOUBLE_EQ(cues[0].end, 5);
    EXPECT_DOUBLE_EQ(cues[1].end, 8);
    EXPECT_EQ(cues[0].stress, (std::vector<std::int64_t>{0}));
    EXPECT_TRUE(cues[1].hidden);
    EXPECT_FALSE(cues[0].hidden);

    for (std::optional<double> until : {std::optional<double>(1.0), std::optional<double>(0.0), std::optional<double>()}) {
        (*o.pieces)[0].until = until;
        cues = CaptionCue::pieces(whole, &o, 24);
        EXPECT_NEAR(cues[0].end, 4 + 4 * 5.0 / 11, 1e-9) << "times by characters";
    }
    (*o.pieces)[0].text = "Hello,";
    cues = CaptionCue::pieces(whole, &o, 24);
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_FALSE(cues[0].byHand);
    EXPECT_EQ(cues[0].text, "Hello world");
}

TEST(CaptionCue, CuesAreMadeWithoutALookAndWithCaptionsOff) {
    Fixture f;
    f.cut(0, 10);
    f.line(1, 2, "hi");
    EXPECT_EQ(f.cues().size(), 1u);
    f.video.look = Look{};
    f.video.look->captions.on = false;
    EXPECT_EQ(f.cues().size(), 1u);
}

TEST(CaptionCue, ShownPicksAMomentWhenACaptionIsFullyOnScreen) {
    const std::vector<CaptionCue> cues{{.start = 2, .end = 3}, {.start = 0, .end = 1}};
    EXPECT_NEAR(*CaptionCue::shown(0.2, cues), 0.84, 1e-9);
    EXPECT_NEAR(*CaptionCue::shown(1.5, cues), 2.84, 1e-9);
    EXPECT_NEAR(*CaptionCue::shown(5, cues), 2.84, 1e-9);
    EXPECT_NEAR(*CaptionCue::shown(0, {{.start = 4, .end = 4.2}}), 4.1, 1e-9);
    EXPECT_FALSE(CaptionCue::shown(0, {}));
}

}  // namespace
}  // namespace tarvi
