/*
 * Checks how the lines of a transcript become timed caption cues on a video's timeline. Fixture
 * builds a project with one source, its lines, the cuts and the overrides, and cues() turns them
 * into cues whose times run from the start of the first cut. Other tests call CaptionCue::pieces
 * and CaptionCue::shown directly with cues made by hand. The large table test builds its own
 * project, since it needs two sources and lines with odd times.
 */
#include <gtest/gtest.h>

#include <limits>
#include <tuple>

#include "core/Render/CaptionCue.h"
#include "core/Render/CaptionText.h"

namespace tarvi {
namespace {

// Lines and cuts share the one source id, so each line added here can be shown by each cut added
// here if their times overlap.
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
        // Overrides live inside the look, so the first one has to create it. Tests that add no
        // override leave the video without a look.
        if (!video.look) video.look = Look{};
        video.look->captions.lines.push_back(CaptionLine{.line = l.id});
        return video.look->captions.lines.back();
    }
    std::vector<CaptionCue> cues() { return CaptionCue::cues(video, project); }
};

TEST(CaptionCue, LinesMustReachMoreThanAFewHundredthsIntoTheCut) {
    Fixture f;
    // Lines that overlap the cut by 0.05 s at either edge are dropped, and the one that overlaps
    // it by 0.06 s stays. Its cue is clipped to the cut and timed from the cut's start, so 5 to
    // 10.06 becomes 0 to 0.06.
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
    // A line that is nothing but an aside gives no cue. Within a line the aside turns into one
    // space, which with the spaces on both sides of it makes the three in the expected text.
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
    // The second cut begins at 4 on the timeline, after the 4 s of the first. It holds the line
    // from 2 to 5, which is 0 to 3 within the cut and so 4 to 7 in the video.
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
    // The line breaks after "fox", into pieces of 19 and 23 characters. The space at the break
    // counts for neither, so the first piece gets 19/42 of 4.2 s and ends at 1.9.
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
    // The line has 43 characters, so a limit of 100 leaves it in one piece.
    roomy.most = 100;
    f.video.look->captions.style = roomy;
    EXPECT_EQ(f.cues()[0].stress, (std::vector<std::int64_t>{1}));
}

TEST(CaptionCue, HandMadePiecesAreTakenOnlyWhenTheyMakeUpTheLine) {
    CaptionCue whole{.start = 4, .end = 8, .text = "Hello world", .line = Uuid::random()};
    CaptionLine o;
    // Joined together, the pieces' texts must give the line's text exactly, here "Hello" and "
    // world" with its leading space. The time in until is a share of the whole cue: 0.25 of the 4
    // s from 4 to 8 ends the first piece at 5.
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

    // Only a share strictly between 0 and 1 leaves both pieces some time. At either end, or with
    // no share set, the characters decide: "Hello" has 5 of the 11, so it ends at 4 + 4 × 5/11,
    // about 5.82.
    for (std::optional<double> until : {std::optional<double>(1.0), std::optional<double>(0.0), std::optional<double>()}) {
        (*o.pieces)[0].until = until;
        cues = CaptionCue::pieces(whole, &o, 24);
        EXPECT_NEAR(cues[0].end, 4 + 4 * 5.0 / 11, 1e-9) << "times by characters";
    }
    (*o.pieces)[0].text = "Hello,";
    // The added comma means the pieces no longer spell the line, so they are ignored and the line
    // is split automatically. Its 11 characters fit within 24, which gives one cue with the
    // original text.
    cues = CaptionCue::pieces(whole, &o, 24);
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_FALSE(cues[0].byHand);
    EXPECT_EQ(cues[0].text, "Hello world");
}

// Which lines each cut shows, and where, however the transcripts are stored and the overrides retime them.
TEST(CaptionCue, EachCutShowsTheLinesItHoldsInTranscriptOrder) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Spoken {
        std::size_t source = 0;
        double start = 0;
        double end = 0;
        std::string text;
        bool gone = false;
    };
    // An override of the line at `line` in the case's list.
    struct Override {
        std::size_t line = 0;
        std::optional<double> start;
        std::optional<double> end;
    };
    struct Take {
        std::size_t source = 0;
        double start = 0;
        double end = 0;
    };
    using Shown = std::tuple<std::string, double, double>;
    // One project and the cues it must give. Spoken, override and cut times are in source time,
    // while the times in shown are on the video's timeline, with earlier cuts' lengths added.
    struct Case {
        const char* name;
        std::vector<Spoken> lines;
        std::vector<Override> overrides;
        std::vector<Take> cuts;
        std::vector<Shown> shown;
    };
    // In the long-line case the second cut starts at 2 on the timeline, so "late" at 60 in a cut
    // from 55 shows at 60 - 55 + 2 = 7. In the first-override case an override without times still
    // counts as the first, so the line keeps its own times and the later override is ignored. In
    // the last case "no start" has no override to mend its time and gives no cue.
    const Case cases[] = {
        {"stored out of time order",
         {{0, 20, 22, "c"}, {0, 1, 3, "a"}, {0, 10, 12, "b"}},
         {},
         {{0, 0, 30}},
         {{"c", 20, 22}, {"a", 1, 3}, {"b", 10, 12}}},
        {"lines over the cut's edges are clipped to it",
         {{0, 1, 5, "before"}, {0, 6, 7, "inside"}, {0, 9, 14, "after"}, {0, 10, 12, "beyond"}},
         {},
         {{0, 4, 10}},
         {{"before", 0, 1}, {"inside", 2, 3}, {"after", 5, 6}}},
        {"a long early line reaches a later cut past shorter ones",
         {{0, 0, 100, "long"}, {0, 10, 12, "early"}, {0, 60, 62, "late"}},
         {},
         {{0, 10, 12}, {0, 55, 65}},
         {{"long", 0, 2}, {"early", 0, 2}, {"long", 2, 12}, {"late", 7, 9}}},
        {"overrides move lines into and out of the cut, which keeps transcript order",
         {{0, 1, 2, "moved in"}, {0, 5, 6, "stays"}, {0, 7, 8, "moved out"}, {0, 30, 31, "stretched in"}},
         {{0, 5.5, 6.5}, {2, 20, 21}, {3, 8.5, std::nullopt}},
         {{0, 4, 9}},
         {{"moved in", 1.5, 2.5}, {"stays", 1, 2}, {"stretched in", 4.5, 5}}},
        {"only a line's first override counts",
         {{0, 1, 2, "first plain"}, {0, 3, 4, "first moved away"}},
         {{0, std::nullopt, std::nullopt}, {0, 20, 21}, {1, 20, 21}, {1, std::nullopt, std::nullopt}},
         {{0, 0, 5}},
         {{"first plain", 1, 2}}},
        {"overrides of lines of two sources",
         {{0, 1, 2, "zero"}, {1, 1, 2, "one"}},
         {{1, 3, 4}, {0, std::nullopt, 2.5}},
         {{0, 0, 5}, {1, 0, 5}},
         {{"zero", 1, 2.5}, {"one", 8, 9}}},
        {"times that are not numbers are replaced by the override's; gone lines stay out",
         {{0, nan, nan, "timed by hand"}, {0, 1, 2, "gone", true}, {0, nan, 3, "no start"}},
         {{0, 1, 2}, {1, 1, 3}},
         {{0, 0, 5}},
         {{"timed by hand", 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Uuid sources[] = {Uuid::random(), Uuid::random()};
        Project project;
        std::vector<Uuid> ids;
        for (const Spoken& spoken : c.lines) {
            Line line{.start = spoken.start, .end = spoken.end, .text = spoken.text};
            if (spoken.gone) line.gone = true;
            // The ids are kept in the order of the case's lines, so an override can name its line
            // by position.
            ids.push_back(line.id);
            project.transcripts[sources[spoken.source]].edit().lines.push_back(line);
        }
        Video video;
        video.look = Look{};
        for (const Override& o : c.overrides)
            video.look->captions.lines.push_back(CaptionLine{.line = ids[o.line], .start = o.start, .end = o.end});
        for (const Take& take : c.cuts) video.cuts.push_back(Cut{.source = sources[take.source], .start = take.start, .end = take.end});
        std::vector<Shown> shown;
        for (const CaptionCue& cue : CaptionCue::cues(video, project)) shown.emplace_back(cue.text, cue.start, cue.end);
        // Comparing the whole list at once also catches extra, missing and reordered cues.
        EXPECT_EQ(shown, c.shown);
    }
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
    // The cues are out of time order on purpose. A time inside a cue picks that cue, a time in a
    // gap picks the next one, and a time past the end picks the last.
    const std::vector<CaptionCue> cues{{.start = 2, .end = 3}, {.start = 0, .end = 1}};
    EXPECT_NEAR(*CaptionCue::shown(0.2, cues), 0.84, 1e-9);
    EXPECT_NEAR(*CaptionCue::shown(1.5, cues), 2.84, 1e-9);
    EXPECT_NEAR(*CaptionCue::shown(5, cues), 2.84, 1e-9);
    // This cue lasts only 0.2 s, too short for the same offset as above, so its middle is taken.
    EXPECT_NEAR(*CaptionCue::shown(0, {{.start = 4, .end = 4.2}}), 4.1, 1e-9);
    EXPECT_FALSE(CaptionCue::shown(0, {}));
}

TEST(CaptionCue, ALineOfMegabytesGivesCuesOfWhatAPictureLaysOut) {
    Fixture f;
    f.cut(0, 10);
    // The marks all combine with the one "e", so about 3 MB of text is a single character to a
    // reader and cannot be split into pieces.
    std::string marks = "e";
    for (int i = 0; i < 1'500'000; ++i) marks += "\u0301";
    f.line(1, 2, "[aside] " + marks);
    const auto cues = f.cues();
    ASSERT_EQ(cues.size(), 1u);
    // The expected text is worked out from the marks alone, so the aside must be gone before the
    // text is shortened.
    EXPECT_EQ(cues[0].text, CaptionText::laidOut(marks));
}

}  // namespace
}  // namespace tarvi
