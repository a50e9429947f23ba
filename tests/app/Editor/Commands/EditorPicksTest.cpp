/*
 * Checks picking things on the timeline: describing the picks in words, clicking with modifiers,
 * drawing a box, and removing what is picked. A pick names its item by kind and id, so it can
 * outlive the item, and the tests cover picks that no longer lead anywhere. The order of the picks
 * matters, since the last one is what picked() returns. Items of the look are placed by source and
 * source time, and their video time follows from the cut that holds that moment.
 */
#include <gtest/gtest.h>

#include "app/Support/EditorHarness.h"

namespace tarvi {
namespace {

// V2 "Launch": 0 … 4 of source 1 (video 0 … 4), then 30.5 … 42.8 of source 0 (video 4 … 16.3),
// which holds the first six lines of clip C04, then a 3 s playbook cut (video 16.3 … 19.3).
// Its look places a shot, overlays, a sound at video 10.0 and a song at video 1.0.
Project picksProject() {
    Project project = smallProject();
    const Uuid speech = project.sources[0].id;
    const Uuid other = project.sources[1].id;
    project.clips = {Clip{.number = 4, .source = speech, .start = 30, .end = 90}};
    Transcript transcript;
    // The lines start at 31, 33, 35 and so on, each 1.5 s long. The sixth ends at 42.5, inside the
    // cut that ends at 42.8; the seventh starts at 43 and is outside.
    for (int i = 0; i < 8; ++i)
        transcript.lines.push_back(Line{.start = 31.0 + 2 * i, .end = 32.5 + 2 * i, .text = "line " + std::to_string(i + 1)});
    transcript.lines[1].text = "a line long enough to be shown in three automatic pieces";
    project.transcripts.emplace(speech, transcript);

    Video& video = project.videos[1];
    video.title = "Launch";
    video.cuts = {Cut{.source = other, .start = 0, .end = 4}, Cut{.source = speech, .start = 30.5, .end = 42.8},
                  Cut::generated("stock.generator.solid", 1, std::nullopt, 3)};
    Look look;
    // Source time 2.0 falls in the first cut, which starts at 0 in both, so the shot is at video
    // time 2.
    look.shots.push_back(Shot{.source = other, .at = 2.0, .layout = Shot::Layout::face});
    look.shots.push_back(Shot{.source = speech, .at = 5.0, .layout = Shot::Layout::split});  // in no cut
    // Two overlays over the same time, video 1 to 3. The box test finds this one in the layers row
    // and the hearts in the overlays row.
    look.overlays.push_back(Overlay{.playbook = "stock.generator.solid", .version = 1, .source = other, .at = 1.0, .length = 2});
    look.overlays.push_back(Overlay{.playbook = "stock.hearts", .version = 1, .source = other, .at = 1.0, .length = 2});
    // 36.5 is 6 s into the second cut, which starts at video time 4: hence video 10.0.
    look.sounds.push_back(SoundCue{.file = "media/sounds/whoosh.wav", .source = speech, .at = 36.5});
    look.music.push_back(SoundCue{.file = "/Music/theme.m4a", .source = other, .at = 1.0});
    video.look = look;
    return project;
}

// Opens the second video, not the first, and finishes its build before a test starts.
class EditorPicksTest : public testing::Test {
protected:
    EditorPicksTest() {
        editor.setOpenVideo(editor.project().videos[1].id);
        h.finishAll();
    }

    EditorHarness h{picksProject()};
    Editor& editor = *h.editor;

    const Video& open() const { return *editor.video(); }
    const Look& look() const { return *open().look; }
    // Takes the first transcript in the map, which is right only while the project has a single
    // one.
    Uuid line(std::size_t i) const { return editor.project().transcripts.begin()->second->lines.at(i).id; }
    Pick cut(std::size_t i) const { return Pick::cut(open().cuts.at(i).id); }
    std::size_t steps() const { return editor.history().past().size(); }
    std::string lastStep() const { return editor.history().past().back().name; }
};

TEST_F(EditorPicksTest, APickedCutIsToldByItsPlaceAndItsLines) {
    editor.setPicks({cut(1)});
    EXPECT_EQ(editor.picksInWords(), "In V2 “Launch”, these: cut 2 (C04.01 to C04.06)");
    editor.copyPicks();
    // The copied text ends in a full stop and a space, so that a request can be typed straight
    // after it.
    EXPECT_EQ(h.ui.clipboard, std::vector<QString>{"In V2 “Launch”, these: cut 2 (C04.01 to C04.06). "});
    EXPECT_EQ(editor.toast(), "Copied: say what to do with them, in an AI app with Tarvi connected");
}

TEST_F(EditorPicksTest, EveryKindIsToldAndWhatIsGoneIsLeftOut) {
    // Beyond the obvious kinds: the song is picked as a sound yet told as a song, a caption piece
    // is told as its whole line, and the cut and caption with unknown ids leave no words behind.
    editor.setPicks({cut(2), Pick::shot(look().shots[0].id), Pick::shot(look().shots[1].id),
                     Pick::overlay(look().overlays[1].id), Pick::sound(look().sounds[0].id),
                     Pick::sound(look().music[0].id), Pick::caption(line(2), 1), Pick::cut(Uuid::random()),
                     Pick::caption(Uuid::random())});
    EXPECT_EQ(editor.picksInWords(),
              "In V2 “Launch”, these: cut 3 (stock.generator.solid), shot face at 0:02.00, shot split , "
              "playbook stock.hearts at 0:01.00, sound whoosh at 0:10.00, song theme at 0:01.00, caption C04.03");
}

TEST_F(EditorPicksTest, AskingWithoutAnOpenVideoLeavesOnlyTheFullStop) {
    editor.edit("Empty", [](Project& project) { project.videos.clear(); });
    EXPECT_EQ(editor.picksInWords(), "");
    // There is nothing to tell, but the same ending is still added.
    editor.askAboutPicks();
    EXPECT_EQ(editor.asking(), ". ");
    EXPECT_EQ(editor.inspectorTab(), InspectorTab::ask);
}

TEST_F(EditorPicksTest, ClickRulesFollowCommandAndShift) {
    const Pick a = cut(0), b = cut(1), c = cut(2), d = Pick::sound(look().sounds[0].id);
    editor.setPicks({a, b, c});
    // Each step starts from the picks the one before left, so the order of the rows matters.
    const struct {
        UiPort::Modifiers held;
        Pick clicked;
        std::vector<Pick> after;
    } steps[] = {
        {{.shift = true}, a, {b, c, a}},          // a picked item moves to the end
        {{.command = true}, d, {b, c, a, d}},     // an unpicked one is added
        {{.command = true, .shift = true}, b, {c, a, d}},  // Command decides: dropped
        {{}, a, {a}},
        {{.command = true}, a, {}},
    };
    for (const auto& step : steps) {
        h.ui.held = step.held;
        editor.clickOnTimeline(step.clicked);
        EXPECT_EQ(editor.timelinePicks(), step.after);
    }
    EXPECT_EQ(editor.picked(), std::nullopt);
    editor.setPicks({a, b});
    EXPECT_TRUE(editor.isPicked(a));
    // The last pick stands for the whole selection where a single one is asked for.
    EXPECT_EQ(editor.picked(), b);
    EXPECT_FALSE(editor.isPicked(c));
}

TEST_F(EditorPicksTest, ABoxTakesWhatItOverlapsRowByRow) {
    using Row = TimelineRow;
    const std::set<Row> all{Row::shots, Row::layers, Row::picture, Row::captions, Row::overlays, Row::sounds, Row::music};
    const Pick sound = Pick::sound(look().sounds[0].id);
    const Pick song = Pick::music(look().music[0].id);
    const struct {
        double from;
        double to;
        std::set<Row> rows;
        std::vector<Pick> taken;
    } cases[] = {
        {5, 5, all, {}},
        {6, 5, all, {}},
        {11.1, 12, {Row::sounds, Row::picture}, {cut(1), sound}},  // a sound without length counts 1.2 s
        {11.5, 12, {Row::sounds}, {}},
        {19.0, 25, {Row::music}, {song}},  // a song without length runs to the video's end
        {19.3, 25, {Row::music, Row::picture}, {}},
        {0, 4, {Row::picture}, {cut(0)}},  // touching the next cut's start does not take it
        {1.5, 2, {Row::layers}, {Pick::overlay(look().overlays[0].id)}},
        {1.5, 2, {Row::overlays}, {Pick::overlay(look().overlays[1].id)}},
        {0, 1, {Row::shots}, {}},
        {1, 3, {Row::shots, Row::music}, {Pick::shot(look().shots[0].id), song}},
        {4.5, 7.5, {Row::captions}, {Pick::caption(line(0)), Pick::caption(line(1))}},  // one pick for three pieces
    };
    for (const auto& each : cases) EXPECT_EQ(editor.picks(each.from, each.to, each.rows), each.taken) << each.from;
}

TEST_F(EditorPicksTest, ABoxTakesHandSplitPiecesOneByOne) {
    editor.edit("Break", [&](Project& project) {
        project.videos[1].look->captions.lines.push_back(CaptionLine{
            .line = line(3), .pieces = std::vector<CaptionLine::Piece>{{.text = "line"}, {.text = " 4"}}});
    });
    // Line 4 is said 37 … 38.5 of the source: 10.5 … 12.0 on the video, split in the middle.
    EXPECT_EQ(editor.picks(10.6, 10.7, {TimelineRow::captions}), std::vector<Pick>{Pick::caption(line(3), 0)});
    // The pieces meet at 11.25, halfway through the line. The first box ends before that and this
    // one reaches past it.
    EXPECT_EQ(editor.picks(10.6, 11.9, {TimelineRow::captions}),
              (std::vector<Pick>{Pick::caption(line(3), 0), Pick::caption(line(3), 1)}));
}

TEST_F(EditorPicksTest, RemovingThreeCutsOfAVideoWithoutALookIsOneStep) {
    editor.edit("Plain", [](Project& project) { project.videos[1].look.reset(); });
    editor.setPicks({cut(0), cut(1), cut(2)});
    editor.removeAllPicked();
    EXPECT_TRUE(open().cuts.empty());
    // The video had no look before; the removal leaves it an empty one.
    EXPECT_EQ(open().look, Look());
    EXPECT_EQ(lastStep(), "Remove 3 Items");
    EXPECT_TRUE(editor.timelinePicks().empty());
}

TEST_F(EditorPicksTest, RemovingEveryPickHidesCaptionsAndTakesSoundsFromBothLists) {
    const Uuid shared = look().music[0].id;
    editor.edit("Share", [&](Project& project) {
        SoundCue twin = project.videos[1].look->sounds[0];
        // Now one id stands in both the sounds and the music, next to the original sound under its
        // own id.
        twin.id = shared;
        project.videos[1].look->sounds.push_back(twin);
        project.videos[1].look->captions.lines.push_back(CaptionLine{
            .line = line(3), .pieces = std::vector<CaptionLine::Piece>{{.text = "line"}, {.text = " 4"}}});
        project.videos[1].look->captions.lines.push_back(CaptionLine{.line = line(0)});
    });
    // The shared id counts as one pick though it removes two entries, which gives six items.
    editor.setPicks({Pick::sound(shared), Pick::caption(line(3), 0), Pick::caption(line(3), 1),
                     Pick::shot(look().shots[0].id), Pick::overlay(look().overlays[0].id), Pick::caption(line(5), 7)});
    editor.removeAllPicked();

    EXPECT_EQ(lastStep(), "Remove 6 Items");
    EXPECT_TRUE(look().music.empty());
    ASSERT_EQ(look().sounds.size(), 1u);
    EXPECT_EQ(look().shots.size(), 1u);
    EXPECT_EQ(look().overlays.size(), 1u);
    const std::vector<CaptionLine>& lines = look().captions.lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, line(0));
    EXPECT_EQ(lines[1].line, line(3));  // one override for the line, moved to the end
    EXPECT_EQ((*lines[1].pieces)[0].hidden, true);
    EXPECT_EQ((*lines[1].pieces)[1].hidden, true);
    // Hiding the pieces one by one does not set the flag for the whole line, even when none is
    // left to show.
    EXPECT_EQ(lines[1].hidden, std::nullopt);
    EXPECT_EQ(lines[2].line, line(5));  // a piece it does not have: the whole line
    EXPECT_EQ(lines[2].hidden, true);
}

TEST_F(EditorPicksTest, RemovingWithoutAnOpenVideoOnlyClearsThePicks) {
    // Built before the videos go, because cut() needs an open video.
    const Pick picked[] = {cut(0), cut(1)};
    editor.edit("Empty", [](Project& project) { project.videos.clear(); });
    editor.setPicks({picked[0], picked[1]});
    editor.removeAllPicked();
    EXPECT_TRUE(editor.timelinePicks().empty());
    // Only the edit that emptied the project is in the history.
    EXPECT_EQ(steps(), 1u);
}

TEST_F(EditorPicksTest, RemovingOnePickedCutIsRemoveCut) {
    editor.setPicks({cut(1)});
    // A single pick takes the path of the command for its kind, and so gets that command's step
    // name instead of a count.
    editor.removeAllPicked();
    EXPECT_EQ(lastStep(), "Remove Cut");
    EXPECT_EQ(open().cuts.size(), 2u);
    editor.setPicks({});
    editor.removePicked();
    // Removing with nothing picked records no step.
    EXPECT_EQ(steps(), 1u);
}

TEST_F(EditorPicksTest, RemovingOnePickGoesByItsKind) {
    editor.setPicks({Pick::music(look().music[0].id)});
    editor.removePicked();
    EXPECT_EQ(lastStep(), "Remove Sound");
    EXPECT_TRUE(look().music.empty());

    editor.setPicks({Pick::caption(line(0), 4)});  // a piece the line's override does not have
    editor.removePicked();
    EXPECT_EQ(lastStep(), "Hide Caption");
    // line() gives a null pointer for a line without an override, so the test must stop here
    // before reading through it.
    ASSERT_NE(look().captions.line(line(0)), nullptr);
    EXPECT_EQ(look().captions.line(line(0))->hidden, true);
    EXPECT_EQ(editor.picked(), Pick::caption(line(0), 4));  // a hidden caption stays picked
}

}  // namespace
}  // namespace tarvi
