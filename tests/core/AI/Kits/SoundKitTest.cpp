/*
 * Builds sound requests for a video and turns the model's JSON reply into sound cues on the
 * project. The fixture holds a small project in memory, and the tests on wording change it first
 * and then compare the user message composed from it. The last test takes the whole path: a
 * request is composed, sent to a loopback server, its answer parsed, the files listed, the cues
 * applied to a copy of the project, and that copy undone through the history.
 */
#include <gtest/gtest.h>

#include "core/AI/Kits/SoundKit.h"
#include "core/AI/OpenRouter.h"
#include "core/AI/Reply.h"
#include "core/History/History.h"
#include "core/Playbooks/Problem.h"
#include "support/LoopbackServer.h"

namespace tarvi {
namespace {

// Clip C03 with lines C03.01 … C03.05 every two seconds, 1.5 s long; V1 plays 4…9 s of the source.
class SoundKitTest : public testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();

    SoundKitTest() {
        project.sources.push_back(Source{.id = source, .path = "/footage/match.mov", .length = 60});
        project.clips.push_back(Clip{.number = 3, .source = source, .start = 0, .end = 60});
        // Lines start at 0, 2, 4, 6 and 8 s, so C03.04 runs from 6 to 7.5 s of the source.
        for (int i = 0; i < 5; ++i)
            project.transcripts[source].edit().lines.push_back(
                Line{.start = i * 2.0, .end = i * 2.0 + 1.5, .text = "line " + std::to_string(i + 1)});
        project.newVideo("Comeback", Video::Aspect::vertical);
        // The cut starts at source second 4, so a moment's time on the video is its source time
        // minus 4: C03.04, at 6 s, comes at 2 s.
        project.videos[0].cuts = {Cut{.source = source, .start = 4, .end = 9}};
    }
    const Video& video() const { return project.videos[0]; }
    // The index counts from zero while tags count from one: lineId(3) is C03.04.
    Uuid lineId(int index) const { return project.transcripts.at(source)->lines[index].id; }
    // Message 0 is the system text and message 1 the user text. Said is built anew on each call,
    // so changes a test makes to the project beforehand show up.
    std::string userText(const std::vector<std::string>& library = {"Hits/boom.wav"}) const {
        return SoundKit::ask(video(), project, Said(project), library).messages.at(1).content;
    }
};

// Both ends of the text are pinned and the middle is not, so its advice can be reworded without
// touching this test, but the reply format cannot.
TEST_F(SoundKitTest, TheSystemTextEndsWithTheReplyExample) {
    EXPECT_TRUE(SoundKit::instructions().starts_with("You choose sound effects for one video, the way an editor of Shorts"));
    EXPECT_TRUE(SoundKit::instructions().ends_with(
        "(it replaces what it has):\n"
        R"({"sounds": [{"file": "Folder/name.wav", "at": "C03.04", "after": 0.0, "volume": 0.6}]})"
        "\n\"at\" is the line the sound plays on; \"after\" is seconds after that line starts; volume is 0 to 1, "
        "about 0.6 for most."));
}

TEST_F(SoundKitTest, AVideoWithoutALookHasNoSwitchesAndNoPunchlines) {
    const Ask ask = SoundKit::ask(video(), project, Said(project), {"Hits/boom.wav"});
    EXPECT_EQ(ask.model, Ask::Model::cheap);
    EXPECT_EQ(ask.maxTokens, 4000);
    EXPECT_EQ(ask.thinking, 1000);
    const std::string& user = ask.messages.at(1).content;
    EXPECT_TRUE(user.starts_with("The video “Comeback”. Its lines, with when each comes on the video:\n")) << user;
    EXPECT_TRUE(user.ends_with("\n\nIts switches of framing:\nnone\n\nIts punchlines shown big: none\n\n"
                               "The sound library:\nHits/boom.wav"))
        << user;
}

TEST_F(SoundKitTest, SwitchesAreTheShotsTheLookSetsAtTheirVideoTimes) {
    // Shot times are source seconds: 5, 6 and 7.5 become 1.0, 2.0 and 3.5 s on the video. A zoom
    // of 1.01 is not worth a mention while 1.02 reads as punched in, and a shot from a playbook
    // goes by the playbook's name. The caption for an unknown line is left out, and the rest keep
    // the order of the captions, not of time.
    project.videos[0].look = Look{.shots = {Shot{.source = source, .at = 5, .zoom = 1.01},
                                            Shot{.source = source, .at = 6, .layout = Shot::Layout::face, .zoom = 1.02},
                                            Shot{.source = source, .at = 7.5, .playbook = "intro", .version = 1}},
                                  .captions = {.lines = {CaptionLine{.line = lineId(3), .big = true},
                                                         CaptionLine{.line = Uuid::random(), .big = true},
                                                         CaptionLine{.line = lineId(2), .big = true}}}};
    EXPECT_TRUE(userText().ends_with("\n\nIts switches of framing:\n1.0 s: split\n2.0 s: face punched in\n3.5 s: intro\n\n"
                                     "Its punchlines shown big: C03.04, C03.03\n\nThe sound library:\nHits/boom.wav"))
        << userText();
}

TEST_F(SoundKitTest, TheLibraryIsCutToFourHundredNames) {
    std::vector<std::string> library;
    // One name more than fits, numbered 0 to 400, so the text must end with 399.
    for (int i = 0; i < 401; ++i) library.push_back("Hits/" + std::to_string(i) + ".wav");
    const std::string user = userText(library);
    EXPECT_TRUE(user.ends_with("\nHits/399.wav")) << user.substr(user.size() - 40);
}

TEST_F(SoundKitTest, FilesKeepRepeatsAndSkipEntriesWithoutAName) {
    // Spaces around a name are trimmed. The number and the entry without a file are passed over
    // without failing the whole reply.
    const auto reply = json::parse(R"({"sounds":[{"file":" Hits/a.wav "},{"file":3},{"at":"C03.03"},{"file":"Hits/a.wav"}]})");
    EXPECT_EQ(SoundKit::files(reply), (std::vector<std::string>{"Hits/a.wav", "Hits/a.wav"}));
    EXPECT_TRUE(SoundKit::files(json::parse("{}")).empty());
}

TEST_F(SoundKitTest, AReplyWithoutSoundsFails) {
    try {
        SoundKit::apply(json::parse("{}"), video(), project, {});
        ADD_FAILURE();
    } catch (const Problem& problem) {
        EXPECT_EQ(problem.message(), "No sound holds up. ");
    }
}

TEST_F(SoundKitTest, SoundsFromTheModelAreOneUndoStep) {
    // The content is JSON written as text inside the JSON body, so it has to be parsed a second
    // time, by Reply::object, after the client has unpacked the answer.
    const json::Value body{{"choices", {{{"message", {{"role", "assistant"}, {"content",
        R"({"sounds": [{"file": "Hits/boom.wav", "at": "C03.04", "after": 0.2, "volume": 0.6}]})"}}}}}}};
    LoopbackServer server({{.status = 200, .body = body.dump()}});
    const Ask ask = SoundKit::ask(video(), project, Said(project), {"Hits/boom.wav"});
    const auto reply = Reply::object(OpenRouter("sk-or-test", server.address()).send(ask, "test/model").text);
    ASSERT_TRUE(reply);
    EXPECT_EQ(SoundKit::files(*reply), std::vector<std::string>{"Hits/boom.wav"});

    const Project before = project;
    // The video is read from project while the cues are written to copy, so the state before the
    // change stays at hand for the history.
    Project copy = project;
    // The map leads from the library name the model used to the file the project stores, and the
    // cue must carry the latter.
    EXPECT_EQ(SoundKit::apply(*reply, video(), copy, {{"Hits/boom.wav", "media/boom.wav"}}), "V1 has 1 sounds.");
    const SoundCue& cue = copy.videos[0].look->sounds.at(0);
    EXPECT_EQ(cue.file, "media/boom.wav");
    // C03.04 starts at source second 6, plus 0.2 after it. The cue is kept in source time; on the
    // video it would be 2.2.
    EXPECT_DOUBLE_EQ(cue.at, 6.2);
    EXPECT_EQ(cue.volume, 0.6);
    EXPECT_EQ(copy.videos[0].runs->at("sound").by, Run::By::mcp);
    History history;
    history.record("Sounds", before, copy);
    EXPECT_EQ(history.undo(copy), "Sounds");
    // The video had neither a look nor a sound run before, so one undo has to take back both along
    // with the cue.
    EXPECT_EQ(copy, before);
}

}  // namespace
}  // namespace tarvi
