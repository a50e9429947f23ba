/*
 * Checks how a cut request becomes a prompt and how the model's JSON reply becomes cuts, all in
 * memory. Each test builds a Reading over a small project and hands it to `answer` with a reply
 * written by hand; the scope fixed in that Reading also decides which tags can give a cut. A new
 * video passes a null video to `answer`. A revision passes the video being revised, which supplies
 * the fallback title, the trims to keep and the cuts that come from a playbook.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/AI/Brief.h"
#include "core/AI/Kits/CutToInstruction.h"

namespace tarvi {
namespace {

// Clips C03 (0…20 s, lines at 1, 3, …, 11 s) and C04 (20…40 s, rejected, one line at 21 s) of
// match.mov.
class CutToInstructionTest : public ::testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();

    // Lines last one second and are added in time order, and the tags count anew in each clip: the
    // line at 3 s is C03.02, the one at 9 s C03.05 and the one at 21 s C04.01.
    CutToInstructionTest() {
        project.sources.push_back(Source{.id = source, .path = "/footage/match.mov"});
        project.clips.push_back(Clip{.number = 3, .source = source, .start = 0, .end = 20});
        project.clips.push_back(Clip{.number = 4, .source = source, .start = 20, .end = 40, .rating = -1});
        for (double start : {1.0, 3.0, 5.0, 7.0, 9.0, 11.0, 21.0})
            project.transcripts[source].edit().lines.push_back(
                Line{.start = start, .end = start + 1, .text = "at " + std::to_string(static_cast<int>(start))});
    }
    // This and c04() go by position, so the constructor has to add C03 before C04.
    const Clip& c03() const { return project.clips[0]; }
    const Clip& c04() const { return project.clips[1]; }
    // Offers both clips but gives only C03, so it is the kit that has to leave the rejected C04
    // out.
    Reading newVideo() const {
        return CutToInstruction::reading("the crash", project.clips, {c03()}, Video::Aspect::vertical, project,
                                         Said(project));
    }
    // One entry of a reply's cut list. Without a role the key is absent, not empty, which lets the
    // revision test see an old role kept.
    static json::Value range(const char* from, const char* to, std::optional<std::string> role = std::nullopt) {
        json::Value object{{"from", from}, {"to", to}};
        if (role) object["role"] = *role;
        return object;
    }
};

TEST_F(CutToInstructionTest, InstructionsForANewVideoAndForARevision) {
    const std::string fresh = CutToInstruction::instructions(Video::Aspect::horizontal, false);
    EXPECT_TRUE(fresh.starts_with("You cut one video from someone's footage, following their instruction. The videos "
                                  "are horizontal (16:9): as long as the story needs, tight rather than padded.\n\n"
                                  "The transcripts are automatic and unreliable,"));
    EXPECT_TRUE(fresh.ends_with(
        "Name lines and notes by their tags, never by times.\n\n"
        "Choose the cuts that tell the moment well: enough lead-in to make sense, the moment itself, and a beat of "
        "reaction. Cuts play in the order listed. Each cut is a run of consecutive lines (or notes) inside one clip. A "
        "person will trim it after you. When you have read what you need, reply with JSON only:\n"
        "{\"title\": \"working title, English\", \"cuts\": [{\"from\": \"C03.07\", \"to\": \"C03.11\", \"role\": "
        "\"setup | build | payoff | reaction | button\"}], \"note\": \"one sentence: what you picked, or why you could "
        "not find it\"}\n\n"
        "If nothing in the footage matches what was asked for, return no cuts and say so in the note."));
    // Portrait is described as vertical Shorts, as square is in the revision test below.
    EXPECT_TRUE(CutToInstruction::instructions(Video::Aspect::portrait, true)
                    .starts_with("You revise one video cut from someone's footage, following their instruction. You "
                                 "are shown its cuts as they are now. Change only what the instruction asks for and "
                                 "return the whole cut list, with the cuts you leave alone exactly as they were. The "
                                 "videos are vertical Shorts (9:16): under 60 seconds, and tighter is better.\n\n"));
}

TEST_F(CutToInstructionTest, ANewVideoOpensWithTheInstructionAndLeavesRejectedClipsOut) {
    const Reading reading = newVideo();
    EXPECT_EQ(reading.ask.model, Ask::Model::strong);
    EXPECT_EQ(reading.ask.maxTokens, 10000);
    EXPECT_EQ(reading.ask.thinking, 4000);
    EXPECT_TRUE(reading.ask.messages[1].content.starts_with("Instruction: the crash\n\nEvery clip, a line each:\nC03 ("));
    // The rating of -1 keeps C04 out of the listing and also out of the scope, so the model is not
    // told of it and cannot cut from it.
    EXPECT_EQ(reading.ask.messages[1].content.find("C04"), std::string::npos);
    EXPECT_EQ(reading.scope.size(), 1u);
}

TEST_F(CutToInstructionTest, AnswersOfANewVideo) {
    const Reading reading = newVideo();
    // C03.02 starts at 3 s and C03.04 runs from 7 to 8 s, so the cut is 3 to 8. A title that is
    // not blank keeps its outer spaces, and a note that is not text is read as empty.
    const auto full = CutToInstruction::answer(
        json::Value{{"title", " The crash "}, {"cuts", {range("C03.02", "C03.04", "payoff")}}, {"note", 3}}, reading,
        nullptr);
    EXPECT_EQ(full.title, " The crash ");
    ASSERT_EQ(full.cuts.size(), 1u);
    EXPECT_EQ(full.cuts[0].start, 3);
    EXPECT_EQ(full.cuts[0].end, 8);
    EXPECT_EQ(full.note, "");

    // C04.01 names a real line, but its clip is out of scope, so no cut comes of it. With no cuts
    // and no note, the standard sentence fills in.
    const auto empty = CutToInstruction::answer(json::Value{{"title", "  "}, {"cuts", {range("C04.01", "C04.01")}}},
                                                reading, nullptr);
    EXPECT_EQ(empty.title, "Untitled Video");
    EXPECT_TRUE(empty.cuts.empty());
    EXPECT_EQ(empty.note, "Nothing in the footage matched that.");
    // The model's own note wins over the standard sentence, even without cuts.
    EXPECT_EQ(CutToInstruction::answer(json::Value{{"note", "No crash."}}, reading, nullptr).note, "No crash.");
}

TEST_F(CutToInstructionTest, ARevisionShowsTheVideoAndKeepsTrimsAndPlaybookCuts) {
    Video video{.title = "Crash", .aspect = Video::Aspect::square};
    const Cut intro = Cut::generated("titlecard", 1, std::nullopt, 2);
    // Plain lines would give 3 to 6 s; the trim starts 0.2 s earlier and ends 0.4 s later, so a
    // lost trim shows.
    Cut trimmed{.source = source, .start = 2.8, .end = 6.4, .role = "setup", .muted = true};  // C03.02 to C03.03
    const Cut onRejected{.source = source, .start = 21, .end = 22};                          // C04.01
    video.cuts = {intro, trimmed, onRejected};
    const Said said(project);

    const Reading reading = CutToInstruction::revising(video, "shorter", {c03()}, project, said);
    EXPECT_EQ(reading.ask.messages[0].content.substr(0, 25), "You revise one video cut ");
    EXPECT_NE(reading.ask.messages[0].content.find("vertical Shorts"), std::string::npos);
    // 6.6 s is 2 s of title card, 3.6 s of the trimmed cut and 1 s of C04.01.
    EXPECT_TRUE(reading.ask.messages[1].content.starts_with("Instruction: shorter\n\nThe video now, “Crash”, 6.6 s:\n" +
                                                             Brief::cuts(video, said) + "\n\nEvery clip"));
    // Only C03 was passed in, yet C04 joins the scope and the given clips because the video
    // already plays it. Otherwise the model could not name its line to keep that cut.
    ASSERT_EQ(reading.scope.size(), 2u);
    EXPECT_EQ(reading.scope[1].id, c04().id);
    ASSERT_EQ(reading.given.size(), 2u);

    const auto answer = CutToInstruction::answer(
        json::Value{{"cuts", {range("C04.01", "C04.01", "button"), range("C03.02", "C03.03"), range("C03.05", "C03.06")}},
                    {"title", ""}},
        reading, &video);
    EXPECT_EQ(answer.title, "Crash");
    EXPECT_EQ(answer.note, "");
    // Three ranges were named; the fourth cut is the title card, which has no line tags to be
    // named by and returns at the front.
    ASSERT_EQ(answer.cuts.size(), 4u);
    EXPECT_EQ(answer.cuts[0], intro);
    EXPECT_EQ(answer.cuts[1].role, "button");
    // C03.02 to C03.03 are the lines of the old cut, so its trim, role and muting come back, under
    // a new id.
    EXPECT_EQ(answer.cuts[2].start, 2.8);
    EXPECT_EQ(answer.cuts[2].end, 6.4);
    EXPECT_EQ(answer.cuts[2].role, "setup");
    EXPECT_EQ(answer.cuts[2].muted, true);
    EXPECT_NE(answer.cuts[2].id, trimmed.id);
    EXPECT_EQ(answer.cuts[3].start, 9);
    EXPECT_EQ(answer.cuts[3].end, 12);

    // A reply that names no cuts gives none: the title card is not carried over by itself.
    const auto nothing = CutToInstruction::answer(json::Value::object(), reading, &video);
    EXPECT_TRUE(nothing.cuts.empty());
    EXPECT_EQ(nothing.title, "Crash");
    EXPECT_EQ(nothing.note, "Nothing in the footage matched that.");
}

}  // namespace
}  // namespace tarvi
