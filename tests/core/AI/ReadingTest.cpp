/*
 * Drives a conversation in which the model sees a digest of the clips and may ask for the lines of
 * some before it answers. The first request is built from the clips in scope and those given; each
 * reply then either adds a batch of lines to the same request or ends the exchange with its JSON
 * object. The clips read so far decide what can be asked for next and which cuts are accepted. The
 * last test lets the reading run the loop itself through a callback.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/AI/Reading.h"

namespace tarvi {
namespace {

using Role = Ask::Message::Role;

// Clips C05 … C10 of match.mov, ten seconds each with one line; C10 is rejected.
class ReadingTest : public ::testing::Test {
protected:
    Project project;
    Uuid source = Uuid::random();

    ReadingTest() {
        project.sources.push_back(Source{.id = source, .path = "/footage/match.mov", .note = "a racing game"});
        for (std::int64_t number = 5; number <= 10; ++number) {
            // Clip n covers source seconds 10n to 10n + 10 with its line one second in: C05 starts
            // at 50 and its line at 51.
            const double start = static_cast<double>(number) * 10;
            project.clips.push_back(Clip{.number = number, .source = source, .start = start, .end = start + 10});
            project.transcripts[source].edit().lines.push_back(
                Line{.start = start + 1, .end = start + 3, .text = "words of " + std::to_string(number)});
        }
        project.clips.back().rating = -1;
    }
    // Works for clips 5 to 10, which sit at places 0 to 5; any other number throws.
    const Clip& clip(std::int64_t number) const { return project.clips.at(static_cast<std::size_t>(number - 5)); }

    // All the project's clips are offered as scope, and given are the ones whose lines are shown
    // from the start. The last two numbers are the token limit and the thinking budget.
    Reading open(std::vector<Clip> given) const {
        return Reading(Ask::Model::strong, "System.", "Opening.", project.clips, given, project, Said(project), 100, 7);
    }
    static std::vector<std::int64_t> numbers(const std::vector<Clip>& clips) {
        std::vector<std::int64_t> out;
        for (const auto& clip : clips) out.push_back(clip.number);
        return out;
    }
};

TEST_F(ReadingTest, TheFirstRequestShowsTheDigestAndTheGivenLines) {
    // Not among the project's clips, so it must drop out of the given ones without an error.
    const Clip outside{.number = 30, .source = source, .start = 300, .end = 310};
    const Reading reading = open({clip(6), outside});

    // C10 is rejected and stays out of the scope, and so out of the digest below.
    EXPECT_EQ(numbers(reading.scope), (std::vector<std::int64_t>{5, 6, 7, 8, 9}));
    EXPECT_EQ(numbers(reading.given), (std::vector<std::int64_t>{6}));
    EXPECT_EQ(reading.rounds, 0);
    EXPECT_EQ(reading.ask.model, Ask::Model::strong);
    EXPECT_EQ(reading.ask.maxTokens, 100);
    EXPECT_EQ(reading.ask.thinking, 7);
    ASSERT_EQ(reading.ask.messages.size(), 2u);
    EXPECT_EQ(reading.ask.messages[0].role, Role::system);
    EXPECT_EQ(reading.ask.messages[0].content,
              "System.\n\nYou can only cut from clips whose lines you have read. To read more before answering, reply "
              "with JSON only:\n{\"read\": [\"C05\", \"C07\"]}\nYou will then get their lines. Ask only for what you "
              "need; you can ask 3 times.");
    EXPECT_EQ(reading.ask.messages[1].role, Role::user);
    // Each clip in scope has its digest line, but full lines are shown for C06 alone. Times are
    // source minutes and seconds: its line at 61 s reads 1:01.
    EXPECT_EQ(reading.ask.messages[1].content,
              "Opening.\n\nThe owner's notes on the footage:\nmatch.mov: a racing game\n\n"
              "Every clip, a line each:\n"
              "C05 (match.mov at 0:50, 0:10): not described yet. It starts: words of 5\n"
              "C06 (match.mov at 1:00, 0:10): not described yet. It starts: words of 6\n"
              "C07 (match.mov at 1:10, 0:10): not described yet. It starts: words of 7\n"
              "C08 (match.mov at 1:20, 0:10): not described yet. It starts: words of 8\n"
              "C09 (match.mov at 1:30, 0:10): not described yet. It starts: words of 9\n\n"
              "The lines you can read now:\n\n"
              "## C06, match.mov, 1:00 to 1:10\nC06.01 [1:01] words of 6\n");
}

TEST_F(ReadingTest, WithoutGivenClipsTheModelIsAskedToChoose) {
    const Reading reading = open({clip(10)});  // rejected, but given: stays
    EXPECT_EQ(numbers(reading.scope), (std::vector<std::int64_t>{5, 6, 7, 8, 9, 10}));
    const Reading none = open({});
    EXPECT_TRUE(none.ask.messages[1].content.ends_with(
        "\n\nYou have not been given any clip's lines yet. Work out from the lines above which clips matter, and ask "
        "to read those."));
}

TEST_F(ReadingTest, AskedClipsAreSentUntilTheThirdBatchAndThenTheReplyIsFinal) {
    Reading reading = open({clip(5)});
    // The JSON is found behind ordinary words. C05 has been given already, C10 is out of scope,
    // and the several spellings of C07 bring it in once, so this batch is one clip.
    const std::string reply = "Let me read. {\"read\": [\" C05 \", \"c07\", \"C7\", \"C07.01\", \"C10\"]}";
    auto next = reading.next(reply);
    ASSERT_TRUE(std::holds_alternative<Reading::Read>(next));
    EXPECT_EQ(numbers(std::get<Reading::Read>(next).clips), (std::vector<std::int64_t>{7}));
    EXPECT_EQ(reading.rounds, 1);
    EXPECT_EQ(numbers(reading.given), (std::vector<std::int64_t>{5, 7}));
    // A batch adds two messages: the model's reply word for word, then the lines as the user's
    // turn.
    ASSERT_EQ(reading.ask.messages.size(), 4u);
    EXPECT_EQ(reading.ask.messages[2].role, Role::assistant);
    EXPECT_EQ(reading.ask.messages[2].content, reply);
    EXPECT_EQ(reading.ask.messages[3].role, Role::user);
    EXPECT_EQ(reading.ask.messages[3].content, "## C07, match.mov, 1:10 to 1:20\nC07.01 [1:11] words of 7\n");

    ASSERT_TRUE(std::holds_alternative<Reading::Read>(reading.next(R"({"read": ["C06"]})")));
    EXPECT_EQ(reading.ask.messages.back().content, "## C06, match.mov, 1:00 to 1:10\nC06.01 [1:01] words of 6\n");
    ASSERT_TRUE(std::holds_alternative<Reading::Read>(reading.next(R"({"read": ["C08"]})")));
    EXPECT_EQ(reading.rounds, 3);
    // The third batch uses up the allowance, so its lines are followed by the call to answer now.
    EXPECT_EQ(reading.ask.messages.back().content,
              "## C08, match.mov, 1:20 to 1:30\nC08.01 [1:21] words of 8\n\n\n"
              "That is all you can read. Answer now with what you have.");

    // C09 is in scope and unread, so only the spent allowance can make this reply final. The
    // request is kept to show that a final reply adds nothing to it.
    const Ask before = reading.ask;
    next = reading.next(R"({"read": ["C09"]})");
    ASSERT_TRUE(std::holds_alternative<Reading::Answered>(next));
    EXPECT_EQ(std::get<Reading::Answered>(next).object, (json::Value{{"read", {"C09"}}}));
    EXPECT_EQ(reading.ask, before);
    // Clips are listed in the order they were read, not by number.
    EXPECT_EQ(numbers(reading.given), (std::vector<std::int64_t>{5, 7, 6, 8}));
    EXPECT_EQ(reading.rounds, 3);
}

TEST_F(ReadingTest, RepliesThatReadNothingNewAreFinal) {
    // A reply without JSON gives an empty object, not a failure. One entry that is not text spoils
    // the whole request to read: with C06 and 7, C06 is not sent either.
    const std::vector<std::pair<std::string, json::Value>> cases{
        {"I could not find it.", json::Value::object()},
        {R"({"read": ["C05"]})", json::Value{{"read", {"C05"}}}},                    // already given
        {R"({"read": ["C30"]})", json::Value{{"read", {"C30"}}}},                    // not in scope
        {R"({"read": ["C10"]})", json::Value{{"read", {"C10"}}}},                    // rejected
        {R"({"read": ["C06", 7]})", json::Value{{"read", {"C06", 7}}}},              // not only texts
        {R"({"title": "x", "cuts": []})", json::Value{{"title", "x"}, {"cuts", json::Value::array()}}},
    };
    for (const auto& [reply, object] : cases) {
        Reading reading = open({clip(5)});
        const auto next = reading.next(reply);
        ASSERT_TRUE(std::holds_alternative<Reading::Answered>(next)) << reply;
        EXPECT_EQ(std::get<Reading::Answered>(next).object, object) << reply;
        // Still the system text and the opening; a final reply is not added to the conversation.
        EXPECT_EQ(reading.ask.messages.size(), 2u);
    }
}

TEST_F(ReadingTest, CutsComeOnlyFromClipsWhoseLinesWereRead) {
    const Reading reading = open({clip(5)});
    // C06 is in scope but its lines were not read, so its range is dropped while the one from C05
    // stays.
    const auto ranges = json::Value::array({{{"from", "C05.01"}, {"to", "C05.01"}}, {{"from", "C06.01"}, {"to", "C06.01"}}});
    const auto cuts = reading.cuts(ranges);
    ASSERT_EQ(cuts.size(), 1u);
    // The cut starts where line C05.01 does: 50 for the clip plus 1.
    EXPECT_EQ(cuts[0].start, 51);
}

TEST_F(ReadingTest, ConcludeSendsUntilTheModelAnswers) {
    Reading reading = open({});
    std::vector<std::string> replies{R"({"read": ["C06"]})", R"({"title": "Done"})"};
    std::vector<std::size_t> sizes;
    const auto answer = reading.conclude([&](const Ask& ask) {
        sizes.push_back(ask.messages.size());
        // The size was recorded just above, so the first call takes reply 0. A third call would
        // throw, which also checks that the loop stops at the answer.
        return replies.at(sizes.size() - 1);
    });
    EXPECT_EQ(answer, (json::Value{{"title", "Done"}}));
    // The second request holds the first two messages plus the reply and the lines it asked for.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 4}));
}

}  // namespace
}  // namespace tarvi
