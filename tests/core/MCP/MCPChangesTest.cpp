/*
 * Checks the report of what changed in a video since it was last read, and the small helpers
 * behind the tools that edit a video's look. The report compares a current video with the copy
 * kept from the last reading; without such a copy it asks for a full reading. The fixture holds a
 * project with one video and the copy "seen", and a test changes one of the two and compares the
 * text.
 */
#include <gtest/gtest.h>

#include "core/MCP/MCPCalls.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

class MCPChangesTest : public testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();
    Video seen;

    MCPChangesTest() {
        project.sources.push_back(Source{.id = source, .path = "/f/a.mov", .length = 60});
        project.clips.push_back(Clip{.number = 1, .source = source, .start = 0, .end = 60});
        project.transcripts[source].edit().lines.push_back(Line{.start = 1, .end = 3, .text = "hi"});
        project.newVideo("Old", Video::Aspect::vertical);
        project.videos[0].cuts = {Cut{.source = source, .start = 0, .end = 10}};
        // Copied after the cuts are set, so that a test which changes nothing finds no difference.
        seen = project.videos[0];
    }
    // Said is built anew for each call, from the project as it is at that moment.
    std::string changes(const Video& now) { return MCPCalls::changes(now, &seen, Said(project)); }
};

TEST_F(MCPChangesTest, NotSeenYet) {
    EXPECT_EQ(MCPCalls::changes(seen, nullptr, Said(project)),
              "You have not read V1 yet this session. read_video gives all of it.");
    // The same answer through the tool's entry point, where the empty context holds no video read
    // before. The result still names the video looked at.
    const auto result = MCPCalls::call("what_changed", json::parse(R"({"video":"V1"})"), project, {});
    EXPECT_EQ(result.looked, project.videos[0].id);
    EXPECT_TRUE(result.text.starts_with("You have not read V1"));
}

TEST_F(MCPChangesTest, NothingChangedWhenOnlyTheMixOrAnEmptyLookCame) {
    Video now = seen;
    // A look with nothing in it equals no look, and a mix is left out of the comparison, so
    // neither counts as a change.
    now.look = Look();
    EXPECT_EQ(changes(now), "Nothing in V1 changed since you last read it.");
    now.look->mix = Mix{.muted = std::vector<Monitoring::Lane>{Monitoring::Lane::music}};
    EXPECT_EQ(changes(now), "Nothing in V1 changed since you last read it.");
}

TEST_F(MCPChangesTest, ItemsInOrder) {
    Video now = seen;
    now.title = "New";
    now.aspect = Video::Aspect::square;
    now.cuts[0].end = 12;
    now.look = Look();
    now.look->shots.push_back(Shot{.source = source});
    now.look->captions.on = false;
    const auto text = changes(now);
    // The cuts entry gives the count before and after, then the total length before and after. The
    // list of cuts that follows is not checked; the end of the text is matched separately.
    EXPECT_TRUE(text.starts_with("Since you last read V1:\nTitle: “Old” → “New”\nAspect: 9:16 → 1:1\nCuts, 1 → 1, 0:10 → "
                                 "0:12, now:\n"))
        << text;
    EXPECT_TRUE(text.ends_with("\nShots: 0 → 1\nCaptions: big, hidden or breaks changed\n\nread_video gives the whole of it "
                               "as it is now."))
        << text;
}

TEST_F(MCPChangesTest, AZoomChangeKeepsTheCount) {
    seen.look = Look();
    seen.look->shots.push_back(Shot{.source = source});
    Video now = seen;
    // The count alone would hide this change: shots are compared by what they hold, and the line
    // appears even with one shot on both sides.
    now.look->shots[0].zoom = 1.5;
    EXPECT_NE(changes(now).find("Shots: 1 → 1"), std::string::npos);
}

TEST(MCPLookOperations, NumbersStartsAndSoundNames) {
    // number takes a pointer to a const value. The cast makes the temporary something whose
    // address can be taken, and it lives until the whole expression has ended. Digits in a string
    // are not a number.
    EXPECT_EQ(MCPCalls::number(&static_cast<const json::Value&>(json::Value(3))), 3.0);
    EXPECT_EQ(MCPCalls::number(&static_cast<const json::Value&>(json::Value("3"))), std::nullopt);
    EXPECT_EQ(MCPCalls::number(nullptr), std::nullopt);

    const Uuid source = Uuid::random();
    Video video;
    video.cuts = {Cut{.source = source, .start = 10, .end = 20}};
    const auto piece = [&](double start, double end) { return Said::Piece{.source = source, .start = start, .end = end}; };
    // The cut is 10…20. A piece that begins before it starts with the cut, at 10; one that begins
    // inside starts at its own 12.
    EXPECT_EQ(MCPCalls::start(piece(9, 12), video), 10.0);
    EXPECT_EQ(MCPCalls::start(piece(12, 13), video), 12.0);
    // Only 0.05 s of this piece falls inside the cut, too little to count, and the same goes for
    // the piece at the other end.
    EXPECT_EQ(MCPCalls::start(piece(8, 10.05), video), std::nullopt);
    EXPECT_EQ(MCPCalls::start(piece(19.95, 22), video), std::nullopt);

    // Names are trimmed, an entry without a file is passed over and a blank name stays as an empty
    // one. In the next list a single entry that is no object empties the whole result.
    EXPECT_EQ(MCPCalls::soundsNamed(json::parse(R"({"sounds":[{"file":" a.wav "},{"at":"x"},{"file":"  "}]})")),
              (std::vector<std::string>{"a.wav", ""}));
    EXPECT_TRUE(MCPCalls::soundsNamed(json::parse(R"({"sounds":[{"file":"a.wav"},3]})")).empty());
}

TEST(MCPLookOperations, ChangeStoresALookAndTheRunOrFailsForAGoneVideo) {
    Project project;
    project.newVideo("A", Video::Aspect::vertical);
    // A copy, because the video must outlive the clearing of project.videos below.
    const Video video = project.videos[0];
    MCPCalls::change(video, project, KitId::look, [](Look&) {});
    EXPECT_TRUE(project.videos[0].look.has_value());
    ASSERT_TRUE(project.videos[0].runs.has_value());
    EXPECT_EQ(project.videos[0].runs->at("look").by, Run::By::mcp);
    project.videos.clear();
    try {
        // The message takes its V1 from the copy handed in, as the project has no video left to
        // ask.
        MCPCalls::change(video, project, KitId::look, [](Look&) {});
        FAIL();
    } catch (const Problem& problem) {
        EXPECT_EQ(problem.message(), "V1 is gone.");
    }
}

}  // namespace
}  // namespace tarvi
