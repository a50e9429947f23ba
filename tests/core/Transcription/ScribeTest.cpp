/*
 * Checks how Scribe turns a sound file into timed lines of text, first the grouping of words
 * alone, then the whole exchange over HTTP. The fixture writes a sound file, sends it to a
 * loopback server with a prepared reply, and the tests look at both ends: the request the server
 * recorded and the lines, cost or error that came back. Replies that are JSON but hold no usable
 * timed words end in a Problem with a readable message, while a body that is not JSON ends in a
 * json::DecodeError.
 */
#include <gtest/gtest.h>

#include "core/Playbooks/Problem.h"
#include "core/Transcription/Scribe.h"
#include "platform/json/Json.h"
#include "support/LoopbackServer.h"
#include "support/TimedTextPrinting.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

using Word = Scribe::Word;

// A word joins the current line or starts a new one, depending on the gap since the line's end and
// the span from the line's start to the new word's end. A long span alone splits at 9 s even with
// no gap. In between the two work together: a gap of 0.2 splits at a span of 5, yet 0.1 still
// joins at 7.
TEST(Scribe, GroupsWordsIntoLines) {
    struct Case {
        const char* name;
        std::vector<Word> words;
        std::vector<TimedText> lines;
    };
    // In the blank word case, the gap is 1.05 − 0.4 = 0.65, which splits; counted from the dropped
    // word's end at 0.9 it would be 0.15 and join. In the trimming case, "b" keeps its two spaces
    // and the joining space comes on top, which makes three before "c".
    const Case cases[] = {
        {"close words join", {{"hello", 0, 0.4}, {"world", 0.45, 0.8}}, {{0, 0.8, "hello world"}}},
        {"a gap of 0.6 s splits", {{"a", 0, 0.4}, {"b", 1.0, 1.2}}, {{0, 0.4, "a"}, {1.0, 1.2, "b"}}},
        {"a span of 9 s splits", {{"a", 0, 8.9}, {"b", 8.9, 9}}, {{0, 8.9, "a"}, {8.9, 9, "b"}}},
        {"gap 0.2 with span 5 splits", {{"a", 0, 4.5}, {"b", 4.7, 5}}, {{0, 4.5, "a"}, {4.7, 5, "b"}}},
        {"gap 0.1 with span 7 joins", {{"a", 0, 6.5}, {"b", 6.6, 7}}, {{0, 7, "a b"}}},
        {"overlapping words join", {{"a", 0, 1}, {"b", 0.9, 1.2}}, {{0, 1.2, "a b"}}},
        {"Thai joins without space", {{"สวัสดี", 0, 0.5}, {"ครับ", 0.5, 0.8}}, {{0, 0.8, "สวัสดีครับ"}}},
        {"Thai after English without space", {{"OK", 0, 0.5}, {"ครับ", 0.5, 0.8}}, {{0, 0.8, "OKครับ"}}},
        {"a leading space is kept, no extra one", {{"hello", 0, 0.4}, {" world", 0.45, 0.8}}, {{0, 0.8, "hello world"}}},
        {"blank words are dropped; the gap counts from the line",
         {{"a", 0, 0.4}, {" \n", 0.5, 0.9}, {"b", 1.05, 1.1}},
         {{0, 0.4, "a"}, {1.05, 1.1, "b"}}},
        {"a new line is trimmed; a joined word keeps its spaces",
         {{"  a  ", 0, 0.4}, {"b  ", 0.45, 0.6}, {"c", 0.65, 0.7}},
         {{0, 0.7, "a b   c"}}},
        {"line breaks are not trimmed from a new line", {{"\na ", 0, 0.4}}, {{0, 0.4, "\na"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Scribe::lines(c.words), c.lines) << c.name;
}

class ScribeTest : public testing::Test {
protected:
    TemporaryFolder folder;

    // Each call replaces the same sound.wav, so the file on disk is the one last sent. The bytes
    // are a pattern without a WAV header; as 7 is odd, it runs through all 256 values before it
    // repeats.
    Path wav(std::size_t size) const {
        const Path path = folder.path() / "sound.wav";
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
        std::filesystem::remove(path);
        Files::writeAtomically(path, bytes);
        return path;
    }

    Transcribed transcribe(const LoopbackServer& server, std::size_t size = 100, const std::string& key = "sk-or-1") {
        return Scribe(key, Scribe::standardModel, server.address()).transcribe(wav(size), "th", "the hint", {});
    }

    // Gives the message of the Problem, or a fixed text when the call succeeds, so that an
    // unexpected success shows up as a plain mismatch. Other exceptions pass through.
    std::string failure(const LoopbackServer& server) {
        try {
            transcribe(server);
        } catch (const Problem& problem) {
            return problem.message();
        }
        return "no problem";
    }
};

TEST_F(ScribeTest, SendsTheSoundAndMakesLinesOfTheTimedWords) {
    // The third word has no end time and is left out without spoiling the other two. These lie
    // 0.05 s apart and join into one line.
    LoopbackServer server({{200, R"({"text":"hello world","words":[{"word":"hello","start":0,"end":0.4},)"
                                 R"({"text":"world","start":0.45,"end":0.8},{"word":"x","start":1}],)"
                                 R"("usage":{"cost":0.0042}})"}});
    // The seconds in the request text come from the file's size at 32000 bytes each, with nothing
    // taken off for a header.
    const auto result = transcribe(server, 12 * 32000);
    EXPECT_EQ(result.lines, (std::vector<TimedText>{{0, 0.8, "hello world"}}));
    EXPECT_DOUBLE_EQ(result.cost, 0.0042);
    EXPECT_EQ(result.request, "elevenlabs/scribe-v2, language th, 12 s of sound");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/api/v1/audio/transcriptions");
    EXPECT_EQ(requests[0].headers.at("authorization"), "Bearer sk-or-1");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
    const auto body = json::parse(requests[0].body);
    // The five fields checked below are the whole body, so the hint handed to transcribe has no
    // top-level field of its own.
    EXPECT_EQ(body.size(), 5u);
    EXPECT_EQ(body["model"], "elevenlabs/scribe-v2");
    EXPECT_EQ(body["language"], "th");
    EXPECT_EQ(body["response_format"], "verbose_json");
    EXPECT_EQ(body["timestamp_granularities"], json::Value::array({"word"}));
    EXPECT_EQ(body["input_audio"]["format"], "wav");
    EXPECT_EQ(Base64::decode(body["input_audio"]["data"].get<std::string>()), Files::read(folder.path() / "sound.wav"));
}

TEST_F(ScribeTest, RequestTextCountsWholeSeconds) {
    LoopbackServer server({{200, R"({"words":[]})"}});
    // One byte short of 12 s counts as 11, because the division rounds down.
    EXPECT_EQ(transcribe(server, 12 * 32000 - 1).request, "elevenlabs/scribe-v2, language th, 11 s of sound");
}

TEST_F(ScribeTest, NoWordsIsNoErrorAndNoUsageCostsNothing) {
    // An empty list of words is a valid answer for a silent sound, and its cost still counts.
    LoopbackServer withUsage({{200, R"({"words":[],"usage":{"cost":0.01}})"}});
    const auto result = transcribe(withUsage);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_DOUBLE_EQ(result.cost, 0.01);
    LoopbackServer withoutUsage({{200, R"({"words":[{"word":"a","start":0,"end":1}]})"}});
    EXPECT_EQ(transcribe(withoutUsage).cost, 0);
}

TEST_F(ScribeTest, RepliesWithoutTimedWordsFail) {
    struct Case {
        LoopbackServer::Reply reply;
        std::string message;
    };
    // The service's own message is used when it is text. Otherwise the fixed sentence stands in,
    // as for the numeric 7, for a reply that is an array, and for words that are not objects.
    const Case cases[] = {
        {{401, R"({"error":{"message":"User not found.","code":401}})"}, "Scribe could not transcribe this. User not found."},
        {{200, R"({"text":"hello"})"}, "Scribe could not transcribe this. No timed words came back."},
        {{200, R"({"words":[1,2]})"}, "Scribe could not transcribe this. No timed words came back."},
        {{500, R"([1])"}, "Scribe could not transcribe this. No timed words came back."},
        {{502, R"({"words":[],"error":{"message":7}})"}, "Scribe could not transcribe this. No timed words came back."},
    };
    for (const auto& c : cases) {
        // A new server for each case, holding just that case's reply.
        LoopbackServer server({c.reply});
        EXPECT_EQ(failure(server), c.message) << c.reply.body;
    }
}

TEST_F(ScribeTest, AReplyThatIsNotJsonIsADecodeError) {
    // The 502 status alone does not make this a Problem; the unreadable body decides which error
    // is thrown.
    LoopbackServer server({{502, "<html>Bad gateway</html>"}});
    EXPECT_THROW(transcribe(server), json::DecodeError);
}

TEST_F(ScribeTest, WithoutAKeyNothingIsSent) {
    LoopbackServer server({{200, R"({"words":[]})"}});
    try {
        transcribe(server, 100, "");
        FAIL();
    } catch (const Problem& problem) {
        EXPECT_EQ(problem.message(), "Add your OpenRouter key in Settings ▸ AI to use Scribe.");
    }
    // The server had a good reply ready, so the empty record shows that the call stopped before
    // sending.
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace tarvi
