/*
 * Runs the OpenRouter client against a loopback server that gives prepared replies and records
 * what it was sent. The tests check both sides: the method, path, headers and body of the request,
 * and the answer, sentence or exception that comes back. Sending reports most failures by
 * throwing, whereas checking a key puts them into a sentence.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/AI/OpenRouter.h"
#include "core/Playbooks/Problem.h"
#include "platform/json/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Cancelled.h"
#include "support/LoopbackServer.h"

namespace tarvi {
namespace {

// The sk-or- start matters: the check adds a hint for keys without it.
const std::string key = "sk-or-v1-secret";

// Gives the message of the Problem that send throws. Other exceptions pass through and fail the
// test, and a send that succeeds gives a text that matches no expected message.
std::string failureOf(const OpenRouter& client, const Ask& ask = Ask(Ask::Model::cheap, "S", "U", 10, 0)) {
    try {
        client.send(ask, "vendor/model");
    } catch (const Problem& problem) {
        return problem.message();
    }
    return "no failure";
}

TEST(Ask, TextIsTheContentsJoinedByLineFeeds) {
    Ask ask(Ask::Model::strong, "A", "B", 100, 5);
    EXPECT_EQ(ask.text(), "A\nB");
    EXPECT_EQ(ask.messages.front().role, Ask::Message::Role::system);
    EXPECT_EQ(fromRawValue<Ask::Message::Role>("assistant"), Ask::Message::Role::assistant);
    // Raw values are matched with their case, so a capital letter makes the role unknown.
    EXPECT_EQ(fromRawValue<Ask::Message::Role>("System"), std::nullopt);
}

TEST(OpenRouter, AnEmptyKeyIsRefusedWithoutARequest) {
    // The server is there to prove a negative: had the client sent anything, it would be among the
    // requests.
    LoopbackServer server({{200, "{}"}});
    const OpenRouter client("", server.address());
    EXPECT_EQ(failureOf(client), "Add your OpenRouter key in Settings ▸ AI to use the AI features.");
    EXPECT_EQ(client.check(), "No key is saved.");
    EXPECT_TRUE(server.requests().empty());
}

TEST(OpenRouter, SendsExactlyModelTokensReasoningAndMessages) {
    LoopbackServer server({{200, R"({"choices":[{"message":{"content":"Hi / there"}}],"usage":{"cost":2}})"}});
    // A thinking budget of 0 is still written out as reasoning with max_tokens 0, not left off.
    Ask ask(Ask::Model::cheap, "sys", "first", 4000, 0);
    ask.messages.push_back({Ask::Message::Role::assistant, "reply"});
    ask.messages.push_back({Ask::Message::Role::user, "second"});

    const auto answer = OpenRouter(key, server.address()).send(ask, "vendor/model");

    EXPECT_EQ(answer, (OpenRouter::Answer{"Hi / there", 2.0}));
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/v1/chat/completions");
    EXPECT_EQ(request.headers.at("authorization"), "Bearer " + key);
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
    // Comparing parsed values ignores spacing and the order of members, but a missing or
    // additional member still fails.
    EXPECT_EQ(json::parse(request.body), json::parse(R"({"model":"vendor/model","max_tokens":4000,
        "reasoning":{"max_tokens":0},
        "messages":[{"role":"system","content":"sys"},{"role":"user","content":"first"},
                    {"role":"assistant","content":"reply"},{"role":"user","content":"second"}]})"));
}

// An empty reply counts as none even with status 200, and a reply under status 500 is not used.
// Where the body has an error message it becomes the reason; otherwise, as with an array for a
// body or choices that are not a list, the general sentence stands in.
TEST(OpenRouter, AnswersWithoutAReplyFailWithTheirReason) {
    const struct {
        int status;
        const char* body;
        const char* message;
    } cases[] = {
        {401, R"({"error":{"message":"No auth credentials found","code":401}})",
         "OpenRouter did not answer. No auth credentials found"},
        {200, R"({"choices":[{"message":{"content":""}}]})", "OpenRouter did not answer. The answer could not be read."},
        {200, R"({"choices":[{"message":{"content":""}}],"error":{"message":"Overloaded"}})",
         "OpenRouter did not answer. Overloaded"},
        {500, R"({"choices":[{"message":{"content":"a reply all the same"}}]})",
         "OpenRouter did not answer. The answer could not be read."},
        {200, R"([1,2])", "OpenRouter did not answer. The answer could not be read."},
        {200, R"({"choices":{"message":{"content":"x"}}})", "OpenRouter did not answer. The answer could not be read."},
    };
    for (const auto& each : cases) {
        LoopbackServer server({{each.status, each.body}});
        const std::string message = failureOf(OpenRouter(key, server.address()));
        EXPECT_EQ(message, each.message) << each.body;
        // The message is shown to people, so the key must not turn up in it.
        EXPECT_EQ(message.find(key), std::string::npos);
    }
}

TEST(OpenRouter, CostIsZeroWhenUsageDoesNotSayAndBodiesThatAreNotJsonThrow) {
    // The two replies are served in order. The first has its cost as text, which counts as 0 and
    // does not spoil the answer.
    LoopbackServer server({{200, R"({"choices":[{"message":{"content":"ok"}}],"usage":{"cost":"1"}})"},
                           {200, "<html>busy</html>"}});
    const OpenRouter client(key, server.address());
    EXPECT_EQ(client.send(Ask(Ask::Model::cheap, "S", "U", 1, 1), "m").cost, 0);
    // A body that is not JSON comes out as DecodeError and not as Problem, so callers of send have
    // both to deal with.
    EXPECT_THROW(client.send(Ask(Ask::Model::cheap, "S", "U", 1, 1), "m"), json::DecodeError);
}

TEST(OpenRouter, AStopRequestEndsTheRequestInFlight) {
    // The reply is held back so that the request is still open when the stop comes.
    LoopbackServer server({LoopbackServer::Reply{.hold = true}});
    std::stop_source stop;
    // Waits for the request to reach the server before stopping; a stop any sooner would test a
    // send that had not begun. The thread uses the server and the stop source by reference, so it
    // is declared after them and joined before they go.
    std::jthread stopper([&] {
        while (server.requests().empty()) std::this_thread::yield();
        stop.request_stop();
    });
    EXPECT_THROW(OpenRouter(key, server.address()).send(Ask(Ask::Model::cheap, "S", "U", 1, 1), "m", stop.get_token()),
                 Cancelled);
}

TEST(OpenRouter, CheckSaysWhatTheKeyEndpointAnswered) {
    // Amounts get two decimals, a missing usage counts as 0, and a null or missing limit reads as
    // no limit. A body without a data object is treated like a 401, whatever its status. The hint
    // about the start of the key is added just when the check fails: "other-key" that works gets
    // none.
    const struct {
        std::string key;
        int status;
        const char* body;
        const char* sentence;
    } cases[] = {
        {key, 200, R"({"data":{"usage":1.5,"limit":10}})", "The key works. Used $1.50 of $10.00."},
        {key, 200, R"({"data":{"usage":0.25,"limit":null}})", "The key works. Used $0.25 of no limit."},
        {"other-key", 200, R"({"data":{}})", "The key works. Used $0.00 of no limit."},
        {key, 401, R"({"error":{"message":"bad"}})",
         "OpenRouter turned the key away. Copy it again from openrouter.ai and paste it here."},
        {"other-key", 200, "not json",
         "OpenRouter turned the key away. Copy it again from openrouter.ai and paste it here. It does not start "
         "with sk-or-, so it may not be an OpenRouter key."},
        {key, 200, R"({"data":[1]})",
         "OpenRouter turned the key away. Copy it again from openrouter.ai and paste it here."},
    };
    for (const auto& each : cases) {
        LoopbackServer server({{each.status, each.body}});
        EXPECT_EQ(OpenRouter(each.key, server.address()).check(), each.sentence) << each.body;
        const auto request = server.requests().at(0);
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, "/api/v1/key");
        EXPECT_EQ(request.headers.at("authorization"), "Bearer " + each.key);
    }
}

TEST(OpenRouter, CheckWithoutAServerSaysItCouldNotReachIt) {
    std::string address;
    {
        // Leaving the block shuts the server down, which leaves a well-formed address where
        // nothing listens.
        LoopbackServer gone({{200, "{}"}});
        address = gone.address();
    }
    EXPECT_EQ(OpenRouter(key, address).check(), "OpenRouter could not be reached.");
}

TEST(OpenRouter, PricesAreReadFromTheModelListWithoutAKey) {
    // The 404 is deliberate: the status is not looked at, and the list in the body is read all the
    // same.
    LoopbackServer server({{404, R"({"data":[{"id":"a/b","pricing":{"prompt":"0.000003","completion":"0.000015"}}]})"}});
    EXPECT_EQ(OpenRouter::prices({}, server.address()), (PriceTable{{"a/b", {0.000003, 0.000015}}}));
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.target, "/api/v1/models");
    EXPECT_EQ(request.headers.count("authorization"), 0u);
}

}  // namespace
}  // namespace tarvi
