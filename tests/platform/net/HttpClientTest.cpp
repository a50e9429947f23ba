/*
 * Sends real requests through HttpClient to a loopback server that plays back scripted replies and
 * records what reached it, so both the returned response and the request on the wire can be
 * checked. An HTTP error status comes back as an ordinary response, while a stop surfaces as
 * Cancelled and a transport failure as NetworkError.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/system/Cancelled.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnvironment.h"

namespace tarvi {
namespace {

using namespace std::chrono_literals;

TEST(HttpClient, PostsJsonWithTheKeyAndReturnsAnyStatus) {
    LoopbackServer server({{401, R"({"error":{"message":"no"}})"}});
    const auto response = HttpClient::send(
        HttpRequest::postJson(server.address() + "/api/v1/x", R"({"a":1})", "sk-secret", 5s), {});
    EXPECT_EQ(response.status, 401);
    EXPECT_EQ(response.body, R"({"error":{"message":"no"}})");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/api/v1/x");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
    EXPECT_EQ(requests[0].headers.at("authorization"), "Bearer sk-secret");
    // With an Expect header the client would ask for a go-ahead before sending its body.
    EXPECT_FALSE(requests[0].headers.contains("expect"));
    EXPECT_EQ(requests[0].body, R"({"a":1})");
}

TEST(HttpClient, GetsWithoutAKeySendsNoAuthorization) {
    LoopbackServer server({{200, "[]"}});
    const auto response = HttpClient::send(HttpRequest::get(server.address() + "/models", "", 5s), {});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "[]");
    // Fatal, so that the indexing below is not reached with an empty list.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_FALSE(server.requests()[0].headers.contains("authorization"));
}

TEST(HttpClient, LoopbackAddressesBypassTheProxy) {
    LoopbackServer server({{200, "{}"}});
    // Both variables name a port other than the server's, so the 200 can come only from a direct
    // connection.
    const ScopedEnvironment proxy("http_proxy", "http://127.0.0.1:9");
    const ScopedEnvironment allProxy("ALL_PROXY", "http://127.0.0.1:9");
    EXPECT_EQ(HttpClient::send(HttpRequest::get(server.address(), "", 5s), {}).status, 200);
}

TEST(HttpClient, AStopEndsARequestInFlight) {
    LoopbackServer server({LoopbackServer::Reply{.hold = true}});
    std::stop_source stop;
    // Waits until the server has recorded the request, so the stop lands mid-flight. Declared
    // after the server and the stop source, the thread is joined before either is destroyed.
    std::jthread stopper([&] {
        while (server.requests().empty()) std::this_thread::sleep_for(1ms);
        stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(HttpClient::send(HttpRequest::postJson(server.address(), "{}", "k", 30s), stop.get_token()),
                 Cancelled);
    // Well under the request's own 30 s limit, so a timeout cannot pass for the stop.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

TEST(HttpClient, TransportFailuresAreNetworkErrorsWithoutTheKey) {
    LoopbackServer server({LoopbackServer::Reply{.hold = true}});
    try {
        HttpClient::send(HttpRequest::postJson(server.address(), "{}", "sk-secret", 100ms), {});
        FAIL();
    } catch (const NetworkError& error) {
        EXPECT_STREQ(error.what(), "The request timed out.");
    }
    try {
        HttpClient::send(HttpRequest::postJson("http://127.0.0.1:9/x", "{}", "sk-secret", 5s), {});
        FAIL();
    } catch (const NetworkError& error) {
        // The wording is left open here, unlike the timeout's; only the key's absence is required.
        EXPECT_EQ(std::string(error.what()).find("sk-secret"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace tarvi
