/*
 * Checks how a video gets its look from a model: shots, big caption lines and overlays. The
 * request is built from the owner's notes, the video's script and the playbooks on offer; the
 * reply is applied to the project, and `apply` returns a sentence that counts the outcome. A reply
 * may hold only part of a look, so the tests pin what is then kept, cleared or refused. The last
 * one sends the request through the real client to a loopback server and takes the result back
 * through History.
 */
#include <gtest/gtest.h>

#include "core/AI/Kits/LookKit.h"
#include "core/AI/OpenRouter.h"
#include "core/AI/Reply.h"
#include "core/History/History.h"
#include "core/Playbooks/Problem.h"
#include "support/LoopbackServer.h"

namespace tarvi {
namespace {

// Clip C03 with lines C03.01 … C03.06 every two seconds, 1.5 s long; V1 plays 1…9 s of the
// source, so C03.01 starts before its cut and C03.06 (10 s) is not played.
class LookKitTest : public testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();
    // What `apply` needs to know of an offered playbook, keyed by its id: the version and length
    // are copied onto each overlay laid. Only "boom" is here, so other ids are refused.
    std::map<std::string, LookKit::OverlayOffer> overlays{{"boom", {.version = 3, .length = 1.5}}};

    LookKitTest() {
        project.sources.push_back(Source{.id = source, .path = "/footage/match.mov", .length = 60, .note = "a close match"});
        project.clips.push_back(Clip{.number = 3, .source = source, .start = 0, .end = 60});
        for (int i = 0; i < 6; ++i)
            project.transcripts[source].edit().lines.push_back(
                Line{.start = i * 2.0, .end = i * 2.0 + 1.5, .text = "line " + std::to_string(i + 1)});
        project.newVideo("Comeback", Video::Aspect::square);
        project.videos[0].cuts = {Cut{.source = source, .start = 1, .end = 9}};
    }
    const Video& video() const { return project.videos[0]; }
    // Needs a look to be present, so call it only after one has been set or applied.
    const Look& look() const { return *project.videos[0].look; }
    // Counts from 0 while tags count from 1: lineId(1) is C03.02.
    Uuid lineId(int index) const { return project.transcripts.at(source)->lines[index].id; }
    std::string apply(std::string_view reply) {
        // The video goes in as a copy, because `apply` writes to the project that holds it and a
        // reference could change during the call.
        return LookKit::apply(json::parse(reply), Video(video()), project, {}, overlays);
    }
};

TEST_F(LookKitTest, EveryShapeButHorizontalIsDescribedAsVertical) {
    const std::string square = LookKit::instructions(Video::Aspect::square, {}, {});
    EXPECT_TRUE(square.starts_with("You give one vertical (9:16) video its look, the way an editor of Shorts would."));
    EXPECT_TRUE(LookKit::instructions(Video::Aspect::horizontal, {}, {}).starts_with("You give one horizontal (16:9) video"));
    // With nothing on offer the overlay paragraph is left out, though the reply template below
    // still shows the key.
    EXPECT_EQ(square.find("Overlays"), std::string::npos);
    EXPECT_TRUE(square.ends_with(
        "\nReply with JSON only. Each shot starts where its line starts and holds until the next:\n"
        R"({"shots": [{"at": "C03.01", "layout": "split"}, {"at": "C03.04", "layout": "face", "zoom": 1.2}], )"
        R"("big": ["C03.05"], "overlays": [{"playbook": "id", "at": "C03.05"}]})"
        "\nThe first shot is at the first line."));
}

TEST_F(LookKitTest, OffersAreListedUnderTheirParagraphs) {
    // The first list is joined to the paragraph on framing, the second gets a paragraph of its
    // own. The id is printed before the name because the reply has to use it.
    const std::string text = LookKit::instructions(Video::Aspect::vertical, {{"intro", "Intro", "A title card"}},
                                                   {{"boom", "Boom", "A hit"}, {"zoom", "Zoom", "A punch"}});
    EXPECT_NE(text.find("talking to chat.\n- intro (Intro): A title card\n\nChange the framing"), std::string::npos);
    EXPECT_NE(text.find("or none.\n\nOverlays you may lay on a line, at most three, only where one lifts the moment:\n"
                        "- boom (Boom): A hit\n- zoom (Zoom): A punch\n\nReply with JSON only."),
              std::string::npos);
}

TEST_F(LookKitTest, TheRequestGivesTheNotesAndTheVideosScript) {
    const Ask ask = LookKit::ask(video(), project, Said(project), {}, {});
    EXPECT_EQ(ask.model, Ask::Model::cheap);
    EXPECT_EQ(ask.maxTokens, 6000);
    EXPECT_EQ(ask.thinking, 1500);
    ASSERT_EQ(ask.messages.size(), 2u);
    const std::string& user = ask.messages[1].content;
    EXPECT_TRUE(user.starts_with("The owner's notes on the footage:\nmatch.mov: a close match\n\nThe video")) << user;
    // The cut runs from 1 to 9 s of the source, which gives 8.0 s.
    EXPECT_NE(user.find("\n\nThe video “Comeback”, 8.0 s. Its lines, with when each comes on the video:\n"),
              std::string::npos)
        << user;
    EXPECT_NE(user.find("line 2"), std::string::npos);
}

TEST_F(LookKitTest, AReplyWithoutALookChangesNothing) {
    const Project before = project;
    // Overlays alone do not make a look; the reply needs shots or a big list. The second reply
    // names an offered playbook on a played line and is still refused, before anything is written
    // to the project.
    for (const auto* reply : {"{}", R"({"overlays":[{"playbook":"boom","at":"C03.02"}]})"}) {
        try {
            apply(reply);
            ADD_FAILURE() << reply;
        } catch (const Problem& problem) {
            EXPECT_EQ(problem.message(), "No look could be read from the answer; Activity has it.");
        }
        EXPECT_EQ(project, before);
    }
    // A reply without JSON already stops here and does not reach `apply`.
    EXPECT_FALSE(Reply::object("Sorry, no look today."));
}

TEST_F(LookKitTest, OnlyBigKeepsTheShots) {
    // The reply below has no shots key, which leaves the shots as they are; an absent big list is
    // treated differently in the next test.
    project.videos[0].look = Look{.shots = {Shot{.source = source, .at = 3}}};
    EXPECT_EQ(apply(R"({"big":["C03.02"]})"), "V1: 1 big, 0 hidden, 0 broken by hand.");
    EXPECT_EQ(look().shots.size(), 1u);
    ASSERT_EQ(look().captions.lines.size(), 1u);
    EXPECT_EQ(look().captions.lines[0].big, true);
}

TEST_F(LookKitTest, ShotsWithoutBigClearTheBigMarksButKeepTheOwnersCaptions) {
    // Three caption lines with one mark each: big on C03.02, hidden on C03.03 and a break by hand
    // on C03.04.
    project.videos[0].look = Look{.captions = {.lines = {CaptionLine{.line = lineId(1), .big = true},
                                                         CaptionLine{.line = lineId(2), .hidden = true},
                                                         CaptionLine{.line = lineId(3), .pieces = std::vector<CaptionLine::Piece>{
                                                                                            {.text = "line"}, {.text = "4"}}}}}};
    // Shots without a big list mean that no line is big. C03.02 had no other mark, so its whole
    // entry goes and three entries become two; the hidden line and the broken one are the owner's
    // work and stay.
    EXPECT_EQ(apply(R"({"shots":[{"at":"C03.01","layout":"face","zoom":1.2}]})"),
              "V1 has 1 shots. V1: 0 big, 1 hidden, 1 broken by hand.");
    EXPECT_EQ(look().shots[0].zoom, 1.2);
    ASSERT_EQ(look().captions.lines.size(), 2u);
    EXPECT_EQ(look().captions.lines[0].hidden, true);
    EXPECT_EQ(look().captions.lines[1].pieces->size(), 2u);
}

TEST_F(LookKitTest, OverlaysAreLaidOnPlayedLinesOfferedPlaybooks) {
    // Seven are asked for and four are laid. "zap" is not on offer, C03.06 starts at 10 s after
    // the cut has ended at 9, and C03.99 does not exist. The limit of three stands only in the
    // prompt.
    EXPECT_EQ(apply(R"({"big":[],"overlays":[{"playbook":"boom","at":"C03.01"},{"playbook":"boom","at":"C03.02"},
        {"playbook":"boom","at":"C03.03"},{"playbook":"boom","at":"C03.04"},{"playbook":"zap","at":"C03.02"},
        {"playbook":"boom","at":"C03.06"},{"playbook":"boom","at":"C03.99"}]})"),
              "V1: 0 big, 0 hidden, 0 broken by hand. 4 overlays laid on.");
    ASSERT_EQ(look().overlays.size(), 4u);
    EXPECT_EQ(look().overlays[0].at, 1);  // the line starts before its cut
    // Overlay times are seconds of the source: C03.02 starts at 2 there, though it comes on at 1 s
    // of the video.
    EXPECT_EQ(look().overlays[1].at, 2);
    EXPECT_EQ(look().overlays[1].version, 3);
    EXPECT_EQ(look().overlays[1].length, 1.5);
    // Overlays add up over replies: one joins the four already there, and the sentence counts only
    // the new one. The empty big list is enough to make this a look.
    EXPECT_EQ(apply(R"({"big":[],"overlays":[{"playbook":"boom","at":"C03.02"}]})"),
              "V1: 0 big, 0 hidden, 0 broken by hand. 1 overlay laid on.");
    EXPECT_EQ(look().overlays.size(), 5u);
}

TEST_F(LookKitTest, ALookFromTheModelIsOneUndoStep) {
    // The message has words before its JSON, so Reply::object has to find the object inside the
    // text.
    const json::Value body{{"choices", {{{"message", {{"role", "assistant"}, {"content",
        R"(Here it is: {"shots": [{"at": "C03.01", "layout": "split"}, {"at": "C03.03", "layout": "face"}],
           "big": ["C03.03"], "overlays": [{"playbook": "boom", "at": "C03.03"}]})"}}}}}}};
    LoopbackServer server({{.status = 200, .body = body.dump()}});
    // The prompt takes an offer as id, name and description, while `apply` finds its version and
    // length in `overlays`; the id has to be the same in both.
    const Ask ask = LookKit::ask(video(), project, Said(project), {}, {{"boom", "Boom", "A hit"}});
    const auto answer = OpenRouter("sk-or-test", server.address()).send(ask, "test/model");
    const auto reply = Reply::object(answer.text);
    ASSERT_TRUE(reply);

    const Project before = project;
    // The look is applied to a copy, so the video passed in stays as it was and both states are at
    // hand for History.
    Project copy = project;
    EXPECT_EQ(LookKit::apply(*reply, video(), copy, {}, overlays),
              "V1 has 2 shots. V1: 1 big, 0 hidden, 0 broken by hand. 1 overlay laid on.");
    EXPECT_EQ(json::Value::parse(server.requests().at(0).body).at("messages").at(0).at("content"),
              ask.messages[0].content);
    History history;
    // Recorded once for the whole look, so a single undo has to take back shots, big marks and
    // overlays together.
    history.record("Look", before, copy);
    EXPECT_EQ(history.undo(copy), "Look");
    EXPECT_EQ(copy, before);
}

}  // namespace
}  // namespace tarvi
