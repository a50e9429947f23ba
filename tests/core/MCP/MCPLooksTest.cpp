/*
 * Drives set_shots, set_captions and set_sounds through MCPCalls::call with JSON arguments and
 * reads the project afterwards. The fixture's project is changed in place, so each call in a test
 * builds on what the last one left. A success is judged by the result and the stored look, a
 * refusal by the Problem's message and an untouched project. The layouts and sounds a call may
 * name beyond the project's own come in through the Context.
 */
#include <gtest/gtest.h>

#include "core/MCP/MCPCalls.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

// Clip C07 with lines C07.01 … C07.05 every two seconds, 1.5 s long ("line 1" …); video V1 plays
// 1…7 s of the source, so C07.01 starts before its cut and C07.05 (8 s) is not played.
class MCPLooksTest : public testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();

    MCPLooksTest() {
        project.sources.push_back(Source{.id = source, .path = "/footage/match.mov", .length = 60});
        project.clips.push_back(Clip{.number = 7, .source = source, .start = 0, .end = 60});
        auto& transcript = project.transcripts[source].edit();
        // The lines cover 0–1.5, 2–3.5, 4–5.5, 6–7.5 and 8–9.5 s, so against the cut of 1 to 7 s
        // the fourth line is also cut short at its end.
        for (int i = 0; i < 5; ++i)
            transcript.lines.push_back(Line{.start = i * 2.0, .end = i * 2.0 + 1.5, .text = "line " + std::to_string(i + 1)});
        project.newVideo("Clip", Video::Aspect::vertical);
        project.videos[0].cuts = {Cut{.source = source, .start = 1, .end = 7}};
    }
    const Video& video() const { return project.videos[0]; }
    // Dereferences the look without a check, so a call must have succeeded or the test must have
    // set a look before this is read.
    const Look& look() const { return *project.videos[0].look; }
    // The index counts from 0, so lineId(1) is the id of C07.02.
    Uuid lineId(int index) const { return project.transcripts.at(source)->lines[index].id; }
    MCPCalls::Result call(std::string_view tool, std::string_view arguments, const MCPCalls::Context& context = {}) {
        return MCPCalls::call(tool, json::parse(arguments), project, context);
    }
    // Returns the message of a call that should be refused. The copy taken first also shows that a
    // refused call leaves no half-made change behind. If nothing is thrown, the text returned at
    // the end matches no expected message, so the test still fails.
    std::string failure(std::string_view tool, std::string_view arguments, const MCPCalls::Context& context = {}) {
        const Project before = project;
        try {
            call(tool, arguments, context);
        } catch (const Problem& problem) {
            EXPECT_EQ(project, before);
            return problem.message();
        }
        return "(no failure)";
    }
};

TEST_F(MCPLooksTest, SetShotsWithNothingThatHolds) {
    EXPECT_EQ(failure("set_shots", R"({"video":"V1","shots":[]})"), "No shot holds up. ");
    // The number 3 is not a line tag and is reported as "?". Names in the layout table are matched
    // by case, so "intro" does not find "Intro".
    EXPECT_EQ(failure("set_shots", R"({"video":"V1","shots":[{"at":"C07.05"},{"at":3},{"at":"C07.02","layout":"intro"}]})",
                      {.layouts = {{"Intro", 2}}}),
              "No shot holds up. C07.05: not a line the video plays; ?: not a line the video plays; C07.02: no layout intro");
}

TEST_F(MCPLooksTest, SetShotsReplacesTheShots) {
    // One bad entry does not sink the call: C07.05 is reported and the other two are stored. The
    // video's tag is matched in any case, and " Face " is trimmed and lowered to the built-in
    // layout.
    const auto result = call("set_shots", R"({"video":"v1","shots":[
        {"at":"C07.01","layout":" Face ","move":"Push"},
        {"at":"C07.02","layout":"Intro","move":"pan-left"},
        {"at":"C07.05"}]})",
                             {.layouts = {{"Intro", 2}}});
    EXPECT_EQ(result, (MCPCalls::Result{"V1 has 2 shots. Left out: C07.05: not a line the video plays.", "Frame by Claude",
                                        video().id}));
    ASSERT_EQ(look().shots.size(), 2u);
    EXPECT_EQ(look().shots[0].at, 1);  // the line starts before its cut
    EXPECT_EQ(look().shots[0].layout, Shot::Layout::face);
    // The move "Push" is not kept, yet the shot stands and the result's text says nothing of it.
    EXPECT_EQ(look().shots[0].move, std::nullopt);
    // Shots are kept in source seconds: C07.02 starts at 2 s there, though it plays 1 s into the
    // video.
    EXPECT_EQ(look().shots[1].at, 2);
    // A layout from the context's table is stored as split, with the table's name and version
    // beside it.
    EXPECT_EQ(look().shots[1].layout, Shot::Layout::split);
    EXPECT_EQ(look().shots[1].playbook, "Intro");
    EXPECT_EQ(look().shots[1].version, 2);
    EXPECT_EQ(look().shots[1].move, "pan-left");
    EXPECT_EQ(video().runs->at("look").by, Run::By::mcp);
}

TEST_F(MCPLooksTest, ZoomIsANumberFromOneToTwo) {
    // Numbers are clamped, so 0.5 rises to 1 and 3 falls to 2. A string or null gives 1 instead of
    // costing the shot. Each call replaces the shots, so shots[0] is the one just set.
    const std::vector<std::pair<std::string, double>> cases{{"0.5", 1}, {"3", 2}, {"\"1.5\"", 1}, {"1.4", 1.4}, {"null", 1}};
    for (const auto& [zoom, expected] : cases) {
        call("set_shots", R"({"video":"V1","shots":[{"at":"C07.02","zoom":)" + zoom + "}]}");
        EXPECT_EQ(look().shots[0].zoom, expected) << zoom;
    }
}

TEST_F(MCPLooksTest, SetCaptionsMarksBreaksAndClearsWhatItDoesNotName) {
    call("set_captions", R"({"video":"V1","big":["C07.02","C07.05"],"hidden":["C07.03"]})");
    EXPECT_EQ(look().captions.lines.size(), 2u);
    const auto result = call("set_captions", R"({"video":"V1","breaks":[
        {"line":"C07.02","pieces":[" line","2 "]},
        {"line":"C07.03","pieces":["line","three"]},
        {"line":"C07.04","pieces":["line 4"]}]})");
    EXPECT_EQ(result, (MCPCalls::Result{"V1: 0 big, 0 hidden, 2 broken by hand. Left out: C07.03: its pieces are not its words.",
                                        "Captions by Claude", video().id}));
    // C07.04's single piece clears its breaks, leaving nothing to keep.
    ASSERT_EQ(look().captions.lines.size(), 1u);
    const CaptionLine& line = look().captions.lines[0];
    EXPECT_EQ(line.line, lineId(1));
    EXPECT_EQ(line.big, std::nullopt);
    EXPECT_EQ(line.pieces, (std::vector<CaptionLine::Piece>{{.text = "line"}, {.text = "2"}}));
}

// An empty list means "remove them all", unlike in set_shots, where it is refused. Leaving the
// list out is an error here.
TEST_F(MCPLooksTest, SetSoundsWithAnEmptyListClearsTheSounds) {
    project.videos[0].look = Look{.sounds = {SoundCue{.file = "media/a.wav", .source = source, .at = 2}}};
    EXPECT_EQ(call("set_sounds", R"({"video":"V1","sounds":[]})").text, "V1 has 0 sounds.");
    EXPECT_TRUE(look().sounds.empty());
    EXPECT_EQ(failure("set_sounds", R"({"video":"V1"})"), "No sound holds up. ");
}

TEST_F(MCPLooksTest, SetSoundsPlacesCuesAndKeepsTheOwnersMutes) {
    project.videos[0].look = Look{.sounds = {SoundCue{.file = "media/a.wav", .source = source, .at = 2.04, .muted = true},
                                             SoundCue{.file = "media/b.wav", .source = source, .at = 4, .muted = true}}};
    // A negative "after" does not pull a cue ahead of its line, so a.wav lands at 2 s, 0.04 s from
    // its muted forerunner, and stays muted. b.wav lands at 4 + 0.06 = 4.06 s and loses its mute.
    // Volumes are clamped to 0…1, so 1.5 becomes 1 and -1 becomes 0.
    const auto result = call("set_sounds", R"({"video":"V1","sounds":[
        {"file":"media/a.wav","at":"C07.02","after":-2},
        {"file":"media/b.wav","at":"C07.03","after":0.06,"volume":1.5},
        {"file":"Hits/boom.wav","at":"C07.02","volume":-1},
        {"file":"Hits/none.wav","at":"C07.02"},
        {"file":"Hits/boom.wav","at":"C07.05"},
        {"file":"Hits/boom.wav","at":"C07.02","after":1e308}]})",
                             {.sounds = {{"Hits/boom.wav", "media/boom.wav"}}});
    EXPECT_EQ(result.text,
              "V1 has 3 sounds. Left out: Hits/none.wav: no such sound; list_sounds names them; Hits/boom.wav: C07.05 is not "
              "a line the video plays; Hits/boom.wav: starts later than a video can reach.");
    EXPECT_EQ(result.step, "Sounds by Claude");
    const auto& cues = look().sounds;
    ASSERT_EQ(cues.size(), 3u);
    EXPECT_EQ(cues[0].at, 2);
    EXPECT_EQ(cues[0].muted, true);  // back within 0.05 s of the muted cue
    EXPECT_EQ(cues[1].volume, 1);
    EXPECT_EQ(cues[1].muted, std::nullopt);  // moved by more than 0.05 s
    // The table turns the library's name into the path the cue stores.
    EXPECT_EQ(cues[2].file, "media/boom.wav");
    EXPECT_EQ(cues[2].volume, 0);
    EXPECT_EQ(video().runs->at("sound").by, Run::By::mcp);
}

TEST_F(MCPLooksTest, SoundNamesHoldingControlCharactersAreRefused) {
    // These are raw strings, so the escapes become control characters only when the JSON is
    // parsed. U+0085 lies above ASCII, where a check for bytes below 0x20 would miss it. Such a
    // name refuses the whole call instead of being left out like an unknown sound.
    for (const auto* name : {R"(\u0000)", R"(boom\u0000.wav)", R"(\u001b[2J.wav)", R"(two\nlines.wav)", R"(\u0085)"}) {
        const std::string arguments = std::string(R"({"video":"V1","sounds":[{"file":")") + name + R"(","at":"C07.02"}]})";
        EXPECT_EQ(failure("set_sounds", arguments),
                  "A sound's file may not hold control characters. list_sounds names the sounds.")
            << name;
    }
}

TEST_F(MCPLooksTest, SoundNamesReachingOutOfTheLibraryAreRefused) {
    // Each name is also listed in the context's table, so the path itself is what gets it refused.
    // The last one begins inside Hits but climbs out again, coming to ../x.wav.
    for (const auto* name : {"/etc/passwd", "../../secret.wav", "Hits/../../x.wav"}) {
        const std::string arguments = std::string(R"({"video":"V1","sounds":[{"file":")") + name + R"(","at":"C07.02"}]})";
        EXPECT_EQ(failure("set_sounds", arguments, {.sounds = {{name, name}}}),
                  std::string(name) + " is outside the sound library and the project. list_sounds names the sounds.");
    }
}

}  // namespace
}  // namespace tarvi
