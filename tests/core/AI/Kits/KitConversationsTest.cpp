// The kits talking to a language model over HTTP: a loopback server plays OpenRouter with canned
// replies, and the kits' requests go through the real client.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/AI/Kits/CutToInstruction.h"
#include "core/AI/Kits/DescribeClips.h"
#include "core/AI/Kits/Ideas.h"
#include "core/AI/OpenRouter.h"
#include "support/LoopbackServer.h"

namespace tarvi {
namespace {

// A chat completion whose message is the given text.
LoopbackServer::Reply completion(const std::string& content) {
    // The depth of the braces decides the JSON: `choices` has to come out as an array with one
    // object in it, and one pair fewer would make it an object.
    const json::Value body{{"choices", {{{"message", {{"role", "assistant"}, {"content", content}}}}}},
                           {"usage", {{"cost", 0.002}}}};
    return {.status = 200, .body = body.dump()};
}

// Clips C01 … C03 of match.mov, ten seconds each with three lines.
class KitConversationsTest : public ::testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();
    tarvi::Run run{.at = Date{100}, .with = "test/model"};

    // Clip n starts at (n − 1) × 10 s, and its lines start 1, 4 and 7 s into it and last two
    // seconds each. C02.02 therefore runs from 14 to 16 s. All nine lines go into the transcript
    // of the one source, in time order.
    KitConversationsTest() {
        project.sources.push_back(Source{.id = source, .path = "/footage/match.mov"});
        for (std::int64_t number = 1; number <= 3; ++number) {
            const double start = static_cast<double>(number - 1) * 10;
            project.clips.push_back(Clip{.number = number, .source = source, .start = start, .end = start + 10});
            for (double at : {1.0, 4.0, 7.0})
                project.transcripts[source].edit().lines.push_back(
                    Line{.start = start + at, .end = start + at + 2, .text = "words"});
        }
    }
    // Sends every request of a conversation to the server.
    static std::function<std::string(const Ask&)> sender(const LoopbackServer& server) {
        // The lambda owns its client, so it stays usable after this function returns, but the
        // server has to be running whenever it is called. The model name is fixed here, whatever
        // the Ask prefers.
        return [client = OpenRouter("sk-or-test", server.address())](const Ask& ask) {
            return client.send(ask, "test/model").text;
        };
    }
    // Throws when the body is not JSON or has no messages, which fails the test that called it.
    static json::Value messagesOf(const LoopbackServer::Request& request) {
        return json::Value::parse(request.body).at("messages");
    }
};

TEST_F(KitConversationsTest, DescribingThreeClipsAppliesTheirSummaries) {
    LoopbackServer server({completion(R"({"clips": [
        {"clip": "C01", "title": "A start", "summary": "One.", "key_line": "C01.02"},
        {"clip": "C02", "title": "A middle", "summary": "Two.", "energy": "calm"},
        {"clip": "C03", "title": "An end", "summary": "Three.", "kind": "win"}]})")});
    // One Said serves the request and the reading, so the tags in the prompt and those in the
    // reply mean the same lines.
    const Said said(project);
    const Ask ask = DescribeClips::ask(project.clips, project, said);
    const auto answer = OpenRouter("sk-or-test", server.address()).send(ask, "test/model");
    DescribeClips::apply(DescribeClips::read(answer.text, project.clips, said), project, run);

    EXPECT_EQ(project.clips[0].summary->title, "A start");
    // The reply names the key line by tag, but the clip stores the line's id.
    EXPECT_EQ(project.clips[0].summary->keyLine, said.byTag.at("C01.02").id);
    EXPECT_EQ(project.clips[1].summary->energy, "calm");
    EXPECT_EQ(project.clips[2].summary->kind, "win");
    for (const auto& clip : project.clips) EXPECT_EQ(clip.runs, (Runs{{"describeClips", run}}));
    ASSERT_EQ(server.requests().size(), 1u);
    const auto messages = messagesOf(server.requests()[0]);
    ASSERT_EQ(messages.size(), 2u);
    // The prompt, line breaks included, has to survive JSON encoding and the trip over HTTP
    // unchanged.
    EXPECT_EQ(messages[1].at("content"), ask.messages[1].content);
}

TEST_F(KitConversationsTest, AnIdeasConversationReadsMoreAndYieldsIdeas) {
    // The replies are served in order, one per request: first a wish to read C02 with prose before
    // it, then the ideas inside a code fence.
    LoopbackServer server({completion("I need C02 first.\n{\"read\": [\"C02\"]}"),
                           completion(R"(```json
{"ideas": [{"title": "Two moments", "hook": "words", "format": "montage", "why": "it builds",
  "cuts": [{"from": "C02.01", "to": "C02.02", "role": "setup"}, {"from": "C01.03", "to": "C01.03"}]}]}
```)")});
    const std::vector<Clip> given{project.clips[0]};
    // Not const, because conclude carries the conversation on inside it. Afterwards C02 counts as
    // read; if it did not, the cut from C02 below would be dropped.
    Reading reading = Ideas::reading(project.clips, given, std::nullopt, Video::Aspect::vertical, project, Said(project));
    // Calls the sender twice: the first reply is answered with the lines of C02, and the second
    // holds the object returned here.
    const json::Value object = reading.conclude(sender(server));
    const auto ideas = Ideas::ideas(object, reading, std::nullopt, run);

    ASSERT_EQ(ideas.size(), 1u);
    EXPECT_EQ(ideas[0].title, "Two moments");
    EXPECT_EQ(ideas[0].format, "montage");
    ASSERT_EQ(ideas[0].cuts.size(), 2u);
    // C02.01 starts at 11 s and C02.02 ends at 16 s. The second cut is the single line C01.03, 7
    // to 9 s; it stays second although it comes earlier in the footage.
    EXPECT_EQ(ideas[0].cuts[0].start, 11);
    EXPECT_EQ(ideas[0].cuts[0].end, 16);
    EXPECT_EQ(ideas[0].cuts[1].start, 7);
    EXPECT_EQ(ideas[0].cuts[1].end, 9);
    ASSERT_EQ(server.requests().size(), 2u);
    // The second request repeats the whole exchange: the two opening messages, the model's first
    // reply and then the lines it asked for. Times are counted from the start of the source, so
    // C02.02 shows 0:14.
    const auto second = messagesOf(server.requests()[1]);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[2].at("role"), "assistant");
    EXPECT_EQ(second[3].at("content"), "## C02, match.mov, 0:10 to 0:20\nC02.01 [0:11] words\nC02.02 [0:14] words\n"
                                       "C02.03 [0:17] words\n");
}

TEST_F(KitConversationsTest, ACutReplyMakesAVideoOfTheLinesNamed) {
    LoopbackServer server({completion(
        R"({"title": "The end", "cuts": [{"from": "C03.02", "to": "C03.03", "role": "payoff"}], "note": "Found it."})")});
    Reading reading = CutToInstruction::reading("the end", project.clips, {project.clips[2]}, Video::Aspect::vertical,
                                                project, Said(project));
    // The null pointer says that no video is being revised, so nothing is carried over from an
    // older cut list.
    const auto answer = CutToInstruction::answer(reading.conclude(sender(server)), reading, nullptr);
    // The same function makes the videos of the ideas kit; the kit id decides under which name the
    // run is filed.
    const Video video =
        Ideas::makeVideo(project, answer.title, Video::Aspect::vertical, answer.cuts, KitId::cutToInstruction, run);

    EXPECT_EQ(answer.note, "Found it.");
    EXPECT_EQ(video.title, "The end");
    ASSERT_EQ(video.cuts.size(), 1u);
    // Goes back from seconds to tags. C03.02 starts at 24 s and C03.03 ends at 29 s, and a cut
    // over that span has to lead to the same two lines again.
    const auto ends = Said(project).ends(video.cuts[0]);
    // Stops the test here when no lines are found, since the result is dereferenced next.
    ASSERT_TRUE(ends);
    EXPECT_EQ(ends->first.tag, "C03.02");
    EXPECT_EQ(ends->last.tag, "C03.03");
    EXPECT_EQ(video.cuts[0].role, "payoff");
    EXPECT_EQ(project.videos.size(), 1u);
}

}  // namespace
}  // namespace tarvi
