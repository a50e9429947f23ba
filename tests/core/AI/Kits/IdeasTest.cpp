/*
 * Checks what the ideas kit asks, how a reply becomes ideas with cuts, and how chosen cuts become
 * a numbered video in the project. A Reading carries the prompt and knows which clips the model
 * has been shown; the ideas are read against it, so a cut from a clip that was only listed is
 * dropped, and an idea left without cuts goes with it. The run passed in is stored on each idea
 * and on the video made.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/AI/Kits/Ideas.h"

namespace tarvi {
namespace {

// Clips C06 and C07 of match.mov, three lines each.
class IdeasTest : public ::testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();
    tarvi::Run run{.at = Date{1000}, .with = "strong/model"};

    // The first three lines fall in C06 and the last three in C07, so C06.02 is 3 to 4 s and
    // C07.01 is 11 to 12 s.
    IdeasTest() {
        project.sources.push_back(Source{.id = source, .path = "/footage/match.mov"});
        project.clips.push_back(Clip{.number = 6, .source = source, .start = 0, .end = 10});
        project.clips.push_back(Clip{.number = 7, .source = source, .start = 10, .end = 20});
        for (double start : {1.0, 3.0, 5.0, 11.0, 13.0, 15.0})
            project.transcripts[source].edit().lines.push_back(Line{.start = start, .end = start + 1, .text = "x"});
    }
    // Lists both clips but gives only C06, so C07 counts as unread unless a conversation asks for
    // it.
    Reading readingC06(const std::optional<std::string>& instruction = std::nullopt) const {
        return Ideas::reading(project.clips, {project.clips[0]}, instruction, Video::Aspect::vertical, project,
                              Said(project));
    }
    // The fields come by value so that the cuts can be added to them. An empty `{}` arrives as
    // JSON null and turns into an object at the first write by key.
    static json::Value idea(json::Value fields, const char* from, const char* to) {
        fields["cuts"] = json::Value::array({{{"from", from}, {"to", to}, {"role", "setup"}}});
        return fields;
    }
};

TEST_F(IdeasTest, InstructionsTellTheShapeAndTheReplyTemplate) {
    // Square falls under the vertical description; the horizontal one is checked at the end of
    // this test.
    const std::string vertical = Ideas::instructions(Video::Aspect::square);
    EXPECT_TRUE(vertical.starts_with(
        "You help someone make videos from their footage: a stream recording, or clips from a trip or a story. The "
        "videos are vertical Shorts (9:16): under 60 seconds, and tighter is better.\n\nThe transcripts are automatic"));
    // Searched for inside the text, since advice on how many ideas to give follows the template.
    EXPECT_NE(vertical.find(
                  "Name lines and notes by their tags, never by times.\n\n"
                  "When you have read what you need, reply with JSON only:\n"
                  "{\"ideas\": [{\n"
                  "  \"title\": \"working title, English\",\n"
                  "  \"hook\": \"what the first 2 seconds show or say\",\n"
                  "  \"format\": \"single moment | montage | setup and payoff | running gag | story\",\n"
                  "  \"why\": \"one sentence on why this would work\",\n"
                  "  \"cuts\": [{\"from\": \"C06.02\", \"to\": \"C06.05\", \"role\": \"setup | build | payoff | "
                  "reaction | button\"}]\n"
                  "}]}\n\n"
                  "Give 0 to 3 ideas, only ones you would actually post."),
              std::string::npos);
    EXPECT_TRUE(vertical.ends_with("The cut list is a rough edit that a person will trim."));
    EXPECT_NE(Ideas::instructions(Video::Aspect::horizontal)
                  .find("The videos are horizontal (16:9): as long as the story needs, tight rather than padded.\n\n"),
              std::string::npos);
}

TEST_F(IdeasTest, TheOpeningFollowsTheOwnersWords) {
    // An instruction of only spaces and newlines counts as none, so the general opening is used.
    const Reading open = readingC06(" \n ");
    EXPECT_TRUE(open.ask.messages[1].content.starts_with("Find the videos worth making in this footage.\n\n"));
    EXPECT_TRUE(readingC06("the crash").ask.messages[1].content.starts_with("Find videos for this: the crash\n\n"));
    EXPECT_EQ(open.ask.model, Ask::Model::strong);
    EXPECT_EQ(open.ask.maxTokens, 12000);
    EXPECT_EQ(open.ask.thinking, 5000);
    // More text follows the instructions after a blank line, which rules out comparing for
    // equality.
    EXPECT_TRUE(open.ask.messages[0].content.starts_with(Ideas::instructions(Video::Aspect::vertical) + "\n\n"));
}

TEST_F(IdeasTest, IdeasAreReadInOrderAndThoseWithoutCutsAreDropped) {
    const Reading reading = readingC06();
    const json::Value reply{{"ideas", json::Value::array({
                                          idea({{"title", "The crash"}, {"hook", "boom"}, {"why", "funny"},
                                                {"format", "story"}},
                                               "C06.01", "C06.02"),
                                          idea({{"title", 7}}, "C07.01", "C07.02"),  // never read: no cut
                                          idea({{"title", "  "}, {"hook", 3}}, "C06.02", "C06.03"),
                                          idea({}, "C06.01", "C06.01"),
                                          idea({}, "C06.03", "C06.03"),
                                      })}};
    // The second entry falls away and the rest keep the reply's order, so ideas[1] is the reply's
    // third entry and the last two are those without fields.
    const auto ideas = Ideas::ideas(reply, reading, "  ", run);
    ASSERT_EQ(ideas.size(), 4u);
    EXPECT_EQ(ideas[0].title, "The crash");
    EXPECT_EQ(ideas[0].hook, "boom");
    EXPECT_EQ(ideas[0].why, "funny");
    EXPECT_EQ(ideas[0].format, "story");
    ASSERT_EQ(ideas[0].cuts.size(), 1u);
    // C06.01 starts at 1 s and C06.02 ends at 4 s; a range includes both of its end lines.
    EXPECT_EQ(ideas[0].cuts[0].start, 1);
    EXPECT_EQ(ideas[0].cuts[0].end, 4);
    EXPECT_EQ(ideas[0].cuts[0].role, "setup");
    // A blank title gets a default and a hook that is not text becomes empty, but a missing format
    // stays unset, so it can be told from a given one.
    EXPECT_EQ(ideas[1].title, "Untitled");
    EXPECT_EQ(ideas[1].hook, "");
    EXPECT_EQ(ideas[1].why, "");
    EXPECT_FALSE(ideas[1].format);
    // The instruction is stored just as it was passed, blanks included, though blanks count as
    // none when the prompt is written.
    for (const auto& idea : ideas) {
        EXPECT_EQ(idea.instruction, "  ");
        EXPECT_EQ(idea.run, run);
    }
    EXPECT_NE(ideas[2].id, ideas[3].id);
    // Text where the list belongs, or a number where an idea belongs, gives no ideas and does not
    // throw.
    EXPECT_TRUE(Ideas::ideas(json::Value{{"ideas", "none"}}, reading, std::nullopt, run).empty());
    EXPECT_TRUE(Ideas::ideas(json::Value{{"ideas", {1}}}, reading, std::nullopt, run).empty());
}

TEST_F(IdeasTest, TextIsAStringThatIsNotBlank) {
    // Text that is not blank comes back untouched, outer spaces included. Blank text, a number and
    // JSON null all come back as nothing.
    const std::vector<std::pair<json::Value, std::optional<std::string>>> cases{
        {" spaced ", " spaced "}, {"word", "word"}, {" \n\t", std::nullopt}, {"", std::nullopt},
        {3, std::nullopt},        {nullptr, std::nullopt},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Ideas::text(&value), text) << value.dump();
    // This is a null pointer, with no value at all behind it, unlike the JSON null in the table.
    EXPECT_EQ(Ideas::text(nullptr), std::nullopt);
}

TEST_F(IdeasTest, MakeVideoAddsTheNextVideoWithTheKitsRun) {
    // The number comes from this counter, not from the length of the list: there are no videos
    // yet, and the new one is still number 5.
    project.lastVideo = 4;
    const Cut cut{.source = source, .start = 1, .end = 4};
    const Video video = Ideas::makeVideo(project, "The crash", Video::Aspect::portrait, {cut}, KitId::ideas, run);
    EXPECT_EQ(project.lastVideo, 5);
    EXPECT_EQ(video.number, 5);
    EXPECT_EQ(video.title, "The crash");
    EXPECT_EQ(video.aspect, Video::Aspect::portrait);
    EXPECT_EQ(video.cuts, std::vector<Cut>{cut});
    // The run is filed under the name of the kit passed in, so other kits can make their videos
    // through the same function.
    EXPECT_EQ(video.runs, (Runs{{"ideas", run}}));
    ASSERT_EQ(project.videos.size(), 1u);
    EXPECT_EQ(project.videos[0], video);
}

}  // namespace
}  // namespace tarvi
