/*
 * Checks how a Plan gathers what is needed to draw a video: its frame size, placed shots, caption
 * cues, overlays, generated pieces, layouts, caption presets, and the path and framing of each
 * source. The fixture's helpers add cuts, lines and overlays to one project and video, and plan()
 * then builds a Plan from them as they stand. The tests at the end fill a bare Plan by hand to
 * check its lookups by time and the values handed to a layout.
 */
#include <gtest/gtest.h>

#include "core/Playbooks/PlaybookStoreFixture.h"
#include "core/Render/Plan.h"

namespace tarvi {
namespace {

// A project with one source, a video of it and a library of its own (stock playbooks only).
class PlanTest : public PlaybookStoreTest {
protected:
    Project project;
    Video video;
    Uuid source = Uuid::random();

    void SetUp() override {
        // Overriding SetUp replaces the base's, so it is called here by name.
        PlaybookStoreTest::SetUp();
        project.sources.push_back(Source{.id = source, .path = "/footage/a.mp4"});
    }

    void cut(double start, double end) { video.cuts.push_back(Cut{.source = source, .start = start, .end = end}); }
    // Times are in the source. Callers use the returned reference at once or copy the line, so
    // nothing relies on it after another line is added. The same goes for overlay below.
    Line& line(double start, double end, std::string text) {
        Transcript& transcript = project.transcripts[source].edit();
        transcript.lines.push_back(Line{.start = start, .end = end, .text = std::move(text)});
        return transcript.lines.back();
    }
    Look& look() {
        // The look is made on first use, so a test that never calls this plans a video without
        // one.
        if (!video.look) video.look = Look{};
        return *video.look;
    }
    Overlay& overlay(double at, double length, std::string playbook = "stock.hearts") {
        look().overlays.push_back(
            Overlay{.playbook = std::move(playbook), .version = 1, .source = source, .at = at, .length = length});
        return look().overlays.back();
    }
    // Builds a new plan at each call, so anything added to the project or video beforehand is in
    // it.
    Plan plan() const { return Plan(video, project, "Fonts", package()); }
    // The base's project() is hidden by the project field here and has to be named with its class.
    std::optional<Path> package() const { return PlaybookStoreTest::project(); }
};

TEST(FrameSize, EachAspectHasItsFrame) {
    const std::vector<std::pair<Video::Aspect, graphics::Size>> cases{{Video::Aspect::vertical, {1080, 1920}},
                                                                      {Video::Aspect::horizontal, {1920, 1080}},
                                                                      {Video::Aspect::square, {1080, 1080}},
                                                                      {Video::Aspect::portrait, {1080, 1350}}};
    for (const auto& [aspect, size] : cases) {
        Video video;
        video.aspect = aspect;
        EXPECT_EQ(Plan(video, Project{}, "", std::nullopt).frame, size);
    }
}

TEST_F(PlanTest, AVideoWithoutALookStillHasItsShotCuesAndGeneratedPieces) {
    cut(0, 3);
    line(1, 2, "hello there");
    // The piece follows the 3 s cut and lasts 4 s, so it covers 3 … 7 of the video.
    video.cuts.push_back(Cut::generated("stock.generator.solid", 1, PlaybookValues{{"color", "FF0000"}}, 4));
    const Plan p = plan();
    ASSERT_EQ(p.shots.size(), 1u);
    EXPECT_TRUE(p.shots[0].implicit);
    ASSERT_EQ(p.cues.size(), 1u);
    EXPECT_EQ(p.cues[0].text, "hello there");
    EXPECT_TRUE(p.overlays.empty());
    EXPECT_TRUE(p.layouts.empty());
    EXPECT_EQ(p.fonts, "Fonts");
    EXPECT_EQ(p.project, package());
    EXPECT_EQ(p.sources.at(source), Path("/footage/a.mp4"));
    EXPECT_EQ(p.framings.at(source), Framing()) << "a source without framing gets the default";

    ASSERT_EQ(p.generated.size(), 1u);
    const PlacedOverlay& piece = p.generated[0];
    EXPECT_DOUBLE_EQ(piece.start, 3);
    EXPECT_DOUBLE_EQ(piece.end, 7);
    EXPECT_EQ(piece.overlay.playbook, "stock.generator.solid");
    // The piece is described as an overlay on its own cut: the cut's source and start, and its
    // full length.
    EXPECT_EQ(piece.overlay.source, video.cuts[1].source);
    EXPECT_DOUBLE_EQ(piece.overlay.at, video.cuts[1].start);
    EXPECT_DOUBLE_EQ(piece.overlay.length, 4);
    EXPECT_EQ(piece.values.at("color"), "FF0000");
    EXPECT_NE(plan().generated[0].overlay.id, piece.overlay.id) << "a fresh id for every plan";
    EXPECT_EQ(p.generatedAt(3), &p.generated[0]);
    // The end is not part of the piece: 3 finds it and 7 does not.
    EXPECT_EQ(p.generatedAt(7), nullptr);
}

TEST_F(PlanTest, CaptionsSwitchedOffLeaveNoCuesButKeepTheStyle) {
    cut(0, 10);
    line(1, 2, "shown");
    look().captions.on = false;
    look().captions.style = CaptionStyle{.y = 0.7};
    const Plan p = plan();
    EXPECT_TRUE(p.cues.empty());
    // The style is worked out apart from the cues, so switching captions off must not change it.
    EXPECT_EQ(p.style, project.captionStyleFor(video));
    EXPECT_EQ(p.style.y, 0.7);
}

TEST_F(PlanTest, HiddenCuesAreLeftOut) {
    cut(0, 10);
    line(1, 2, "shown");
    // A copy is kept because the caption entry finds its line by id.
    const Line hidden = line(3, 4, "hidden");
    look().captions.lines.push_back(CaptionLine{.line = hidden.id, .hidden = true});
    const Plan p = plan();
    ASSERT_EQ(p.cues.size(), 1u);
    EXPECT_EQ(p.cues[0].text, "shown");
}

TEST_F(PlanTest, OverlaysArePlacedOnTheVideoAndHeldWithinIt) {
    cut(0, 30);
    overlay(5, 0);                                     // lasts 0.1 s
    overlay(28, 5);                                    // ends with the video
    overlay(40, 2);                                    // no cut plays it
    overlay(6, 2, "no.such.playbook");                 // not found
    overlay(7, 1, "stock.label").values = PlaybookValues{{"name", "Ann"}};
    const Plan p = plan();
    // Three of the five are left, in the look's order, so the plan's third overlay is the look's
    // fifth. The first is raised from 0 to 0.1 s, and the second is cut from 28 … 33 to 28 … 30.
    ASSERT_EQ(p.overlays.size(), 3u);
    EXPECT_DOUBLE_EQ(p.overlays[0].start, 5);
    EXPECT_DOUBLE_EQ(p.overlays[0].end, 5.1);
    EXPECT_DOUBLE_EQ(p.overlays[1].start, 28);
    EXPECT_DOUBLE_EQ(p.overlays[1].end, 30);
    EXPECT_EQ(p.overlays[2].overlay, look().overlays[4]);
    // The overlay's values pass through the book.
    EXPECT_EQ(p.overlays[2].values, p.overlays[2].book.values(PlaybookValues{{"name", "Ann"}}));
    EXPECT_EQ(p.overlays[2].values.at("name"), "Ann");
    EXPECT_EQ(p.overlays[2].zoom, 1);
    EXPECT_FALSE(p.overlays[2].focus);
}

TEST_F(PlanTest, TheFirstShotNamingALayoutDecidesItsVersion) {
    cut(0, 10);
    // Two versions of one layout are saved with names that differ, so the name tells which one the
    // plan took.
    for (int version : {2, 3})
        writeFile(package().value() / "playbooks" / ("lay@" + std::to_string(version) + ".tvplay") / "playbook.json",
                  R"({"id":"lay","kind":"layout","name":"V)" + std::to_string(version) + R"(","version":)" +
                      std::to_string(version) + R"(,"layers":[{"text":"a"}]})");
    // First means first in the look, not in the video: this shot plays at 5, after the one at 1,
    // and its version 3 is still the one used. The layout that can't be found gets no entry.
    look().shots.push_back(Shot{.source = source, .at = 5, .playbook = "lay", .version = 3});
    look().shots.push_back(Shot{.source = source, .at = 1, .playbook = "lay", .version = 2});
    look().shots.push_back(Shot{.source = source, .at = 2, .playbook = "missing", .version = 1});
    const Plan p = plan();
    ASSERT_EQ(p.layouts.size(), 1u);
    EXPECT_EQ(p.layouts.at("lay").playbook.name, "V3");
}

TEST_F(PlanTest, ASavedStyleReplacesTheBuiltInPresetOfItsId) {
    project.styles.push_back(CaptionStyle{.id = "pop", .y = 0.8});
    const Plan p = plan();
    EXPECT_EQ(p.presets.at("pop"), project.preset("pop"));
    EXPECT_EQ(p.presets.at("pop").y, 0.8);
    // The count stays that of the project's presets, so the saved style takes the place of "pop"
    // and adds no second entry.
    EXPECT_EQ(p.presets.size(), project.captionPresets().size());
}

TEST_F(PlanTest, FramingsAndSourcesKeepTheFirstSourceOfAnId) {
    // Repeats the id of the fixture's source. Both its path and its split of 0.3 must be ignored,
    // so that a path is never paired with another entry's framing.
    project.sources.push_back(Source{.id = source, .path = "/footage/b.mp4", .framing = Framing{.split = 0.3}});
    const Uuid framed = Uuid::random();
    project.sources.push_back(Source{.id = framed, .path = "/footage/c.mp4", .framing = Framing{.split = 0.4}});
    const Plan p = plan();
    EXPECT_EQ(p.sources.at(source), Path("/footage/a.mp4"));
    EXPECT_EQ(p.framings.at(source), Framing());
    EXPECT_EQ(p.framings.at(framed).split, 0.4);
}

TEST(Plan, ShotAtTakesTheLastShotStartedByThen) {
    Plan p;
    const auto shotsFrom = [](std::vector<double> starts) {
        std::vector<PlacedShot> shots;
        // Each span runs 100 s and overlaps the next, so the choice must rest on the starts and
        // not on the ends.
        for (double start : starts) shots.push_back(PlacedShot{.start = start, .end = start + 100});
        return shots;
    };
    EXPECT_EQ(p.shot(1), nullptr);
    p.shots = shotsFrom({0, 4});
    // A shot counts as started slightly early: 0.0004 s before its start is near enough, 0.001 s
    // is not.
    EXPECT_EQ(p.shot(3.9996), &p.shots[1]);
    EXPECT_EQ(p.shot(3.999), &p.shots[0]);
    EXPECT_EQ(p.shot(50), &p.shots[1]);
    p.shots = shotsFrom({1, 4});
    EXPECT_EQ(p.shot(0.5), &p.shots[0]) << "before every shot: the first";
}

TEST(Plan, CueAtTheEndOfACueGivesTheNextOne) {
    Plan p;
    // Cues hold from their start up to but not including their end. At 2 the first has ended and
    // the second is showing, and at 3 the second gives way to the third. After the last there is
    // none.
    p.cues = {CaptionCue{.start = 0, .end = 2, .text = "a"}, CaptionCue{.start = 1, .end = 3, .text = "b"},
              CaptionCue{.start = 3, .end = 4, .text = "c"}};
    EXPECT_EQ(p.cue(1.5)->text, "a") << "the earlier of overlapping cues";
    EXPECT_EQ(p.cue(2)->text, "b");
    EXPECT_EQ(p.cue(3)->text, "c");
    EXPECT_EQ(p.cue(4), nullptr);
}

TEST(Plan, LayoutValuesCarryTheSplitAsText) {
    Book book;
    book.playbook.params = std::map<std::string, Playbook::Param>{{"split", Playbook::Param{.value = "0.6"}},
                                                                 {"size", Playbook::Param{.value = "0.4"}}};
    const Framing framing;
    // A default shot and framing give 0.5, which replaces the 0.6 the playbook declares, while
    // size keeps its declared value. A split set on the shot comes before that, and a split among
    // the shot's own values before everything else.
    EXPECT_EQ(Plan::values(Shot{}, book, framing), (PlaybookValues{{"split", "0.5"}, {"size", "0.4"}}));
    // A whole number keeps one decimal in the text.
    EXPECT_EQ(Plan::values(Shot{.split = 1}, book, framing).at("split"), "1.0");
    EXPECT_EQ(Plan::values(Shot{.split = 0.45}, book, framing).at("split"), "0.45");
    EXPECT_EQ(Plan::values(Shot{.split = 0.45, .values = PlaybookValues{{"split", "0.7"}}}, book, framing).at("split"), "0.7");

    Book plain;
    EXPECT_FALSE(Plan::values(Shot{.split = 0.45}, plain, framing).contains("split"))
        << "only a playbook declaring split gets one";
}

}  // namespace
}  // namespace tarvi
