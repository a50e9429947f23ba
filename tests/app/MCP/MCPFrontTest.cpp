#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/MCP/MCPAnswer.h"
#include "app/MCP/MCPFront.h"
#include "app/Support/LoopbackClient.h"
#include "core/MCP/MCPRequestReader.h"

namespace tarvi {
namespace {

const std::string token = "s3cret";
const std::string pong = MCPAnswer::ok("{}").bytes();

// A head with the host, the token (unless left out), the body's length and any further lines.
std::string request(const std::string& body, const std::string& lines = "", bool withToken = true) {
    std::string head = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (withToken) head += "Authorization: Bearer " + token + "\r\n";
    return head + "Content-Length: " + std::to_string(body.size()) + "\r\n" + lines + "\r\n" + body;
}

// A door on a clock the test moves, answering every request handed on with `pong` unless told to
// hold them.
class MCPFrontTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(front.listen(0, token), std::nullopt); }

    // Exchanges with the token, so that the door has gone round its loop since anything before.
    void roundTrip() { EXPECT_EQ(LoopbackClient::exchange(front.port(), request("{}")), pong); }

    std::atomic<double> now{0};
    std::atomic<bool> holding{false};
    std::atomic<int> received{0};
    std::atomic<int> gone{0};
    std::mutex mutex;
    std::vector<MCPRequest> requests;
    std::vector<std::uint64_t> exchanges;
    MCPFront front{{.received =
                        [this](std::uint64_t exchange, MCPRequest each) {
                            {
                                const std::lock_guard lock(mutex);
                                requests.push_back(std::move(each));
                                exchanges.push_back(exchange);
                            }
                            ++received;
                            if (!holding) front.answer(exchange, pong);
                        },
                    .gone = [this](std::uint64_t) { ++gone; }},
                   [this] { return now.load(); }};
};

TEST_F(MCPFrontTest, RefusesFromTheHeadWithoutAwaitingTheBody) {
    const std::string withoutToken = request(std::string(100, 'x'), "", false);
    const std::string endless = "POST / HTTP/1.1\r\n" + std::string(MCPRequestReader::largestRequest + 1000, 'a');
    const struct {
        const char* name;
        std::string sent;
        std::string answer;
    } cases[] = {
        // A hundred bytes declared, one sent: the rest never needs to come.
        {"no token", withoutToken.substr(0, withoutToken.size() - 99), MCPAnswer::forbidden().bytes()},
        {"declared past the limit",
         "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\nContent-Length: 4194304\r\n\r\n{",
         MCPAnswer::payloadTooLarge().bytes()},
        // Cut off, unanswered, rather than read for as long as the client sends.
        {"head not ended within the limit", endless, ""},
        {"two lengths that disagree", request("{}", "Content-Length: 3\r\n"), MCPAnswer::unframed().bytes()},
        {"negative length", request("{}", "Content-Length: -2\r\n"), MCPAnswer::unframed().bytes()},
        {"two lengths that agree", request("{}", "Content-Length: 2\r\n"), pong},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        LoopbackClient client(front.port());
        client.send(each.sent);
        EXPECT_EQ(client.closed(), each.answer);
    }
    EXPECT_EQ(received, 1);
    const std::lock_guard lock(mutex);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, Bytes({'{', '}'}));
}

TEST_F(MCPFrontTest, ABodyArrivingInTwoReadsIsHandedOnOnceWhole) {
    LoopbackClient client(front.port());
    const std::string whole = request(R"({"id":1,"jsonrpc":"2.0","method":"ping"})");
    client.send(whole.substr(0, whole.size() - 5));
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return front.waiting() == 1; }));
    EXPECT_TRUE(client.connected());
    client.send(whole.substr(whole.size() - 5));
    EXPECT_EQ(client.closed(), pong);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(front.waiting(), 0u);
}

TEST_F(MCPFrontTest, AClientThatStopsHalfWayIsCutOffAfterThirtySecondsOnTheDoorsClock) {
    LoopbackClient stalled(front.port());
    stalled.send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Len");
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return front.waiting() == 1; }));
    now = MCPFront::patience - 0.1;
    roundTrip();
    for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
    EXPECT_TRUE(stalled.connected());
    now = MCPFront::patience + 0.1;
    roundTrip();
    EXPECT_EQ(stalled.closed(), "");
    EXPECT_EQ(front.waiting(), 0u);
}

TEST_F(MCPFrontTest, BeyondSixtyFourConnectionsStillSendingThoseWithNothingUsefulGoOldestFirst) {
    std::vector<std::unique_ptr<LoopbackClient>> idle;
    for (std::size_t i = 0; i < MCPFront::most; ++i) idle.push_back(std::make_unique<LoopbackClient>(front.port()));
    // One that sent the head of its request outlives idle connections opened after it.
    LoopbackClient sender(front.port());
    const std::string ping = request("{}");
    sender.send(ping.substr(0, ping.size() - 2));
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return front.waiting() == MCPFront::most + 1; }));
    // A second batch that, with the sender, fills the bound.
    now = 1;
    for (std::size_t i = 1; i < MCPFront::most; ++i) idle.push_back(std::make_unique<LoopbackClient>(front.port()));
    // Every connection of the first batch makes room, the sender none.
    EXPECT_TRUE(LoopbackClient::runUntil([&] {
        return std::ranges::none_of(idle.begin(), idle.begin() + MCPFront::most,
                                    [](const auto& each) { return each->connected(); });
    }));
    EXPECT_TRUE(idle.back()->connected());
    ASSERT_TRUE(sender.connected());
    sender.send(ping.substr(ping.size() - 2));
    EXPECT_EQ(sender.closed(), pong);
}

TEST_F(MCPFrontTest, AFreshConnectionOutlivesAChurnOfOlderOnesAndNoneYoungerThanATenthOfASecondGoes) {
    // Another program's connections that each sent one byte, at 0 s.
    std::vector<std::unique_ptr<LoopbackClient>> churn;
    const auto churnOne = [&] {
        churn.push_back(std::make_unique<LoopbackClient>(front.port()));
        churn.back()->send("P");
    };
    for (std::size_t i = 0; i < MCPFront::most; ++i) churnOne();
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return front.waiting() == MCPFront::most; }));

    // At 1 s the token holder connects, sending nothing yet, and the churn goes on: the oldest of
    // the churn make room.
    now = 1;
    LoopbackClient fresh(front.port());
    for (int i = 0; i < 10; ++i) churnOne();
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return !churn[10]->connected(); }));
    EXPECT_TRUE(churn[11]->connected());
    EXPECT_TRUE(fresh.connected());
    fresh.send(request("{}"));
    EXPECT_EQ(fresh.closed(), pong);

    // At 1.05 s a burst: the old churn goes, the churn of 1 s (0.05 s old) stays, beyond the bound.
    now = 1.05;
    std::vector<std::unique_ptr<LoopbackClient>> burst;
    for (int i = 0; i < 80; ++i) burst.push_back(std::make_unique<LoopbackClient>(front.port()));
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return !churn[MCPFront::most - 1]->connected(); }));
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return front.waiting() == 90; }));
    for (std::size_t i = MCPFront::most; i < churn.size(); ++i) EXPECT_TRUE(churn[i]->connected()) << i;
}

TEST_F(MCPFrontTest, ConnectionsStillSendingHoldAtMostThirtyTwoMegabytesBetweenThem) {
    // Requests of 4,000,000 bytes, each sent but for its last 100,000: nine of them hold too much.
    const std::string whole = request(std::string(4'000'000, 'x'));
    const std::string part = whole.substr(0, whole.size() - 100'000);
    std::vector<std::unique_ptr<LoopbackClient>> senders;
    for (int i = 0; i < 9; ++i) {
        now = i;
        senders.push_back(std::make_unique<LoopbackClient>(front.port()));
        senders.back()->send(part);
    }
    EXPECT_TRUE(LoopbackClient::runUntil([&] { return !senders.front()->connected(); }));
    for (std::size_t i = 1; i < senders.size(); ++i) EXPECT_TRUE(senders[i]->connected()) << i;
}

TEST_F(MCPFrontTest, AClientThatFinishesSendingStillGetsItsAnswer) {
    holding = true;
    LoopbackClient client(front.port());
    client.send(request("{}"));
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return received == 1; }));
    client.finishSending();
    // Answered after the door has gone round its loop with the half-close in hand.
    holding = false;
    roundTrip();
    EXPECT_EQ(gone, 0);
    const std::lock_guard lock(mutex);
    front.answer(exchanges.at(0), pong);
    EXPECT_EQ(client.closed(), pong);
}

TEST_F(MCPFrontTest, AClientResetBeforeItsAnswerIsToldOfAndItsAnswerGoesNowhere) {
    holding = true;
    LoopbackClient client(front.port());
    client.send(request("{}"));
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return received == 1; }));
    client.reset();
    EXPECT_TRUE(LoopbackClient::runUntil([&] { return gone == 1; }));
    holding = false;
    roundTrip();
}

// Whether a connection to the port on 127.0.0.1 is taken (a blocking connect, refused at once
// when nothing listens).
bool connects(std::uint16_t port) {
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(client);
    return connected;
}

TEST(MCPFrontListening, NoConnectionIsTakenBeforeTheCallerIsReady) {
    MCPFront front({.received = [](std::uint64_t, MCPRequest) {}});
    std::uint16_t port = 0;
    bool early = true;
    ASSERT_EQ(front.listen(0, token,
                           [&] {
                               port = front.port();
                               early = connects(port);
                           }),
              std::nullopt);
    EXPECT_NE(port, 0);
    EXPECT_FALSE(early);
    EXPECT_TRUE(connects(port));
}

TEST_F(MCPFrontTest, StoppingFreesThePortAtOnceAndLeavesAcceptedExchangesToFinish) {
    holding = true;
    LoopbackClient client(front.port());
    client.send(request("{}"));
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return received == 1; }));
    const std::uint16_t port = front.port();
    front.stopListening();
    EXPECT_EQ(front.port(), 0);
    ASSERT_EQ(front.listen(port, token), std::nullopt);
    EXPECT_EQ(front.port(), port);
    // The exchange accepted before is still answered.
    const std::lock_guard lock(mutex);
    front.answer(exchanges.at(0), pong);
    EXPECT_EQ(client.closed(), pong);
}

TEST_F(MCPFrontTest, AClientWaitingToBeToldToSendItsBodyIsToldOnceItsHeadHasPassed) {
    const auto whole = request("{}", "Expect: 100-continue\r\n");
    const auto headEnd = whole.find("\r\n\r\n") + 4;
    LoopbackClient client(front.port());
    QElapsedTimer waited;
    waited.start();
    client.send(whole.substr(0, headEnd));
    ASSERT_TRUE(client.receivedSoFar("HTTP/1.1 100 Continue\r\n\r\n"));
    EXPECT_LT(waited.elapsed(), 100);
    client.send(whole.substr(headEnd));
    EXPECT_EQ(client.closed(), "HTTP/1.1 100 Continue\r\n\r\n" + pong);
}

// Reads a socket to its end on a thread of its own, as fast as the bytes come.
class Reader {
public:
    explicit Reader(int socket)
        : thread_([this, socket] {
              std::vector<char> piece(1'048'576);
              for (ssize_t got = 0; (got = ::recv(socket, piece.data(), piece.size(), 0)) > 0;)
                  count_ += static_cast<std::size_t>(got);
              ::close(socket);
          }) {}
    // The bytes read once the other end closed.
    std::size_t count() {
        thread_.join();
        return count_;
    }

private:
    std::size_t count_ = 0;
    std::thread thread_;
};

TEST(MCPFrontDraining, AnAnswerLargerThanTheSocketTakesGoesOutWholeBeforeTheDoorCloses) {
    std::atomic<std::uint64_t> handedOn{0};
    auto front = std::make_unique<MCPFront>(
        MCPFront::Events{.received = [&](std::uint64_t exchange, MCPRequest) { handedOn = exchange; }});
    ASSERT_EQ(front->listen(0, token), std::nullopt);
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(front->port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const auto asked = request("{}");
    ASSERT_EQ(::send(client, asked.data(), asked.size(), MSG_NOSIGNAL), static_cast<ssize_t>(asked.size()));
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return handedOn != 0; }));
    // More than the sockets between the two ends hold.
    const auto answer = MCPAnswer::ok(std::string(16 * 1'048'576, ' ')).bytes();
    front->answer(handedOn, answer);
    front->stopListening();
    // The client reads only from now on: most of the answer is still to go out.
    Reader reader(client);
    front->drain(0.5);
    // The process ends: every descriptor closes.
    front.reset();
    EXPECT_EQ(reader.count(), answer.size());
}

}  // namespace
}  // namespace tarvi
