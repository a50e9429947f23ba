#include <QTcpServer>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <chrono>
#include <stop_token>
#include <thread>

#include "app/MCP/MCPAnswer.h"
#include "app/MCP/MCPHost.h"
#include "app/MCP/MCPFront.h"
#include "app/Support/BridgeThread.h"
#include "app/Support/FakeClock.h"
#include "app/Support/LoopbackClient.h"
#include "core/MCP/MCPToken.h"
#include "platform/json/Json.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

const std::string parseError =
    "HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\nContent-Length: 75\r\nConnection: close\r\n\r\n"
    R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})";

std::string emptyAnswer(const std::string& status) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

std::string okAnswer(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

mode_t modeOf(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class MCPHostServerTest : public testing::Test {
protected:
    void SetUp() override {
        host.start();
        ASSERT_TRUE(host.listening());
        port = host.serverPort();
        token = MCPToken::read().value_or("");
    }

    // A request with the given method, head lines and body; the Host, Authorization and
    // Content-Length lines come first unless left out.
    std::string request(const std::string& method, const std::string& body, const std::string& lines = "",
                        bool withHost = true) const {
        std::string head = method + " /mcp HTTP/1.1\r\n";
        if (withHost) head += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
        head += "Authorization: Bearer " + token + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
        return head + lines + "\r\n" + body;
    }

    TemporaryFolder folder;
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", (folder.path() / "run").string()};
    Defaults defaults{folder.path() / "defaults.json"};
    Preferences preferences{defaults};
    FakeClock clock;
    MCPHost host{0, MCPToken::file(), clock, preferences, [] { return nullptr; }};
    std::uint16_t port = 0;
    std::string token;
};

TEST_F(MCPHostServerTest, AnswersEachRequestWithExactBytes) {
    const std::string ping = R"({"jsonrpc":"2.0","id":3,"method":"ping"})";
    const std::string noProject = json::dump(
        MCPServer::result(MCPServer::text("No project is open in Tarvi. Ask the owner to open one.", true), 4),
        json::Style::compact);
    const struct {
        const char* name;
        std::string sent;
        std::string answer;
    } cases[] = {
        {"get", request("GET", ""), emptyAnswer("405 Method Not Allowed")},
        {"get from localhost", "GET / HTTP/1.1\r\nHost: localhost:17172\r\nAuthorization: Bearer " + token + "\r\n\r\n",
         emptyAnswer("405 Method Not Allowed")},
        {"lower-case post", request("post", ping), emptyAnswer("405 Method Not Allowed")},
        {"foreign origin", request("GET", "", "Origin: http://example.com\r\n"), emptyAnswer("403 Forbidden")},
        {"no host", request("POST", ping, "", false), emptyAnswer("403 Forbidden")},
        {"foreign host", request("POST", ping, "Host: example.com\r\n", false), emptyAnswer("403 Forbidden")},
        {"no token", "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n\r\n{}", emptyAnswer("403 Forbidden")},
        {"wrong token", "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer 00\r\nContent-Length: 2\r\n\r\n{}",
         emptyAnswer("403 Forbidden")},
        {"array body", request("POST", "[1]"), parseError},
        {"not json", request("POST", "x"), parseError},
        {"empty body", request("POST", ""), parseError},
        {"notification", request("POST", R"({"jsonrpc":"2.0","method":"notifications/initialized"})"),
         emptyAnswer("202 Accepted")},
        {"call with null id", request("POST", R"({"jsonrpc":"2.0","id":null,"method":"tools/call","params":{"name":"nope"}})"),
         emptyAnswer("202 Accepted")},
        {"ping", request("POST", ping), okAnswer(R"({"id":3,"jsonrpc":"2.0","result":{}})")},
        // Ids no parsed number holds exactly come back as sent.
        {"ping with an id past 64 bits", request("POST", R"({"jsonrpc":"2.0","id": 1180591620717411303425 ,"method":"ping"})"),
         okAnswer(R"({"id":1180591620717411303425,"jsonrpc":"2.0","result":{}})")},
        {"unknown method with an id below -2^63",
         request("POST", R"({"method":"nope","id":-9223372036854775809,"jsonrpc":"2.0"})"),
         okAnswer(R"({"error":{"code":-32601,"message":"Method not found"},"id":-9223372036854775809,"jsonrpc":"2.0"})")},
        {"call without a project", request("POST", R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"overview"}})"),
         okAnswer(noProject)},
        {"call without a name",
         request("POST", R"({"jsonrpc":"2.0","id":"a","method":"tools/call","params":{"arguments":[]}})"),
         okAnswer(json::dump(MCPServer::result(MCPServer::text("Tarvi has no tool called .", true), "a"),
                             json::Style::compact))},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(LoopbackClient::exchange(port, each.sent), each.answer);
    }
    EXPECT_TRUE(host.log().empty());
    EXPECT_EQ(host.busy(), 0);
}

TEST_F(MCPHostServerTest, ARequestWithoutTheTokenIsRefusedFromItsHeadBeforeItsBody) {
    // A hundred bytes of body declared and one sent: the host answers without waiting for the rest.
    const std::string head = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n";
    LoopbackClient client(port);
    client.send(head + "{");
    EXPECT_EQ(client.closed(), emptyAnswer("403 Forbidden"));
}

TEST_F(MCPHostServerTest, RequestsTooLargeOrOfNoTellableLengthAreAnsweredWithASentence) {
    const std::string ping = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
    const struct {
        const char* name;
        std::string sent;
        MCPAnswer answer;
    } cases[] = {
        {"body past 4 MiB", request("POST", std::string(4'194'304, ' ')), MCPAnswer::payloadTooLarge()},
        {"two lengths that disagree", request("POST", ping, "Content-Length: 4\r\n"), MCPAnswer::unframed()},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const std::string answer = LoopbackClient::exchange(port, each.sent);
        EXPECT_EQ(answer, each.answer.bytes());
        EXPECT_NE(answer.find("\"message\":\"The request"), std::string::npos);
    }
}

TEST_F(MCPHostServerTest, ConnectionsStillSendingCostTheMainThreadNothing) {
    // Connections that sent nothing, part of a head, or a head with the token whose body never comes.
    const std::string unfinished = request("POST", std::string(100, 'x'));
    std::vector<std::unique_ptr<LoopbackClient>> waiting;
    for (const std::string& sent : {std::string(), std::string("POST / HTTP/1.1\r\nHo"), unfinished.substr(0, unfinished.size() - 99)})
        for (int i = 0; i < 20; ++i) {
            waiting.push_back(std::make_unique<LoopbackClient>(port));
            if (!sent.empty()) waiting.back()->send(sent);
        }
    // Accepted after all of them, so answered only once they were taken in.
    const std::string ping = request("POST", R"({"jsonrpc":"2.0","id":1,"method":"ping"})");
    EXPECT_EQ(LoopbackClient::exchange(port, ping), okAnswer(R"({"id":1,"jsonrpc":"2.0","result":{}})"));
    // No object and no timer of the host's for any of them.
    EXPECT_TRUE(host.findChildren<QObject*>().empty());
    EXPECT_EQ(clock.scheduled(), 0u);
    EXPECT_TRUE(std::ranges::all_of(waiting, [](const auto& each) { return each->connected(); }));
}

// A socket that does not block, connecting to the port on the loopback; -1 when none could be made.
int connecting(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd >= 0) static_cast<void>(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address));
    return fd;
}

// Connections the system completes for a listener that has not accepted them yet: opened at once
// without running the event loop, as a flood finds a busy main thread.
std::size_t connectedWhileNotAccepting(std::uint16_t port, std::size_t opened) {
    struct Sockets {
        std::vector<pollfd> polled;
        ~Sockets() {
            for (const auto& each : polled) ::close(each.fd);
        }
    } sockets;
    for (std::size_t i = 0; i < opened; ++i) {
        const int fd = connecting(port);
        if (fd < 0) break;
        sockets.polled.push_back({fd, POLLOUT, 0});
    }
    // Each one the system takes completes at once on the loopback; one it drops stays in progress
    // (its retries meet the same full queue).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::size_t connected = 0;
    while (connected < sockets.polled.size() && std::chrono::steady_clock::now() < deadline) {
        ::poll(sockets.polled.data(), sockets.polled.size(), 100);
        connected = static_cast<std::size_t>(std::ranges::count_if(sockets.polled, [](const pollfd& each) {
            int error = 0;
            socklen_t size = sizeof error;
            return (each.revents & POLLOUT) && ::getsockopt(each.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                   error == 0;
        }));
    }
    return connected;
}

TEST_F(MCPHostServerTest, TheSystemHoldsAFloodOfConnectionsUntilTheHostAcceptsThem) {
    // Far more than Qt's default queue of 50, which a flood overflows: the system then drops the
    // token holder's connection along with the flood's.
    constexpr std::size_t flood = 500;
    EXPECT_EQ(connectedWhileNotAccepting(port, flood), flood);
}

// What the bridge writes out for one line sent to the host on `port`; the host answers on this
// thread while the bridge waits on its own. The bridge sends its request as it connects, as the
// assistants' bridge does: a client that waits before sending is, in a flood, one of the quietest.
std::vector<std::string> throughTheBridge(std::uint16_t port, const std::string& line) {
    BridgeThread bridge(port, line + "\n");
    bridge.runUntilFinished();
    return bridge.joined();
}

// A client without the token on a thread of its own: holds `held` connections to the port open
// and opens another each time the host closes one, for at most `longest` or until it goes.
class Flood {
public:
    Flood(std::uint16_t port, std::size_t held, std::chrono::seconds longest)
        : thread_([this, port, held, longest](std::stop_token stop) { run(port, held, longest, stop); }) {}

    // How many the host has closed so far.
    std::size_t closed() const { return closed_; }
    // Whether it still goes on.
    bool going() const { return going_; }

private:
    void run(std::uint16_t port, std::size_t held, std::chrono::seconds longest, const std::stop_token& stop) {
        std::vector<pollfd> polled;
        for (std::size_t i = 0; i < held; ++i) polled.push_back({connecting(port), POLLIN, 0});
        const auto end = std::chrono::steady_clock::now() + longest;
        while (!stop.stop_requested() && std::chrono::steady_clock::now() < end) {
            ::poll(polled.data(), polled.size(), 10);
            for (auto& each : polled) {
                if (each.revents == 0) continue;
                // Nothing is ever answered to these: the host closed it.
                ::close(each.fd);
                each = {connecting(port), POLLIN, 0};
                ++closed_;
            }
        }
        going_ = false;
        for (const auto& each : polled) ::close(each.fd);
    }

    std::atomic<std::size_t> closed_{0};
    std::atomic<bool> going_{true};
    std::jthread thread_;
};

TEST_F(MCPHostServerTest, TheTokenHoldersRequestIsAnsweredWhileAFloodGoesOn) {
    // Reconnecting as fast as it is closed, a flood leaves the host a connection to accept at
    // every moment.
    Flood flood(port, 700, std::chrono::seconds(20));
    ASSERT_TRUE(LoopbackClient::runUntil([&] { return flood.closed() > 1'000; }));
    const auto out = throughTheBridge(port, R"({"jsonrpc":"2.0","id":1,"method":"ping"})");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(json::parse(out[0]), json::parse(R"({"id":1,"jsonrpc":"2.0","result":{}})"));
    EXPECT_TRUE(flood.going());
}

TEST_F(MCPHostServerTest, StartWritesAFreshPrivateTokenAndOpensOneListener) {
    const auto file = MCPToken::file();
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(file.parent_path()), 0700u);

    host.start();
    EXPECT_EQ(host.serverPort(), port);
    EXPECT_EQ(MCPToken::read(), token);

    host.stop();
    EXPECT_FALSE(host.listening());
    host.start();
    ASSERT_TRUE(host.listening());
    EXPECT_NE(MCPToken::read(), token);
    EXPECT_EQ(host.problem(), std::nullopt);
}

TEST_F(MCPHostServerTest, ATakenPortSetsTheProblemAndLeavesTheTokenAlone) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress(QHostAddress::LocalHost), 0));
    MCPHost second(holder.serverPort(), MCPToken::file(), clock, preferences, [] { return nullptr; });
    int told = 0;
    QObject::connect(&second, &MCPHost::problemChanged, [&] { ++told; });

    second.start();

    EXPECT_FALSE(second.listening());
    ASSERT_TRUE(second.problem());
    const std::string start = "Port " + std::to_string(holder.serverPort()) + " could not be opened. ";
    EXPECT_EQ(second.problem()->substr(0, start.size()), start);
    EXPECT_GT(second.problem()->size(), start.size());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(MCPToken::read(), token);

    holder.close();
    second.start();
    EXPECT_TRUE(second.listening());
    EXPECT_EQ(second.problem(), std::nullopt);
}

TEST_F(MCPHostServerTest, AnUnwritableTokenStopsTheListener) {
    std::filesystem::create_directories(folder.path() / "blocked");
    std::filesystem::create_directories(folder.path() / "blocked" / "mcp-token");  // a folder in the way
    MCPHost blocked(0, folder.path() / "blocked" / "mcp-token", clock, preferences, [] { return nullptr; });
    blocked.start();
    EXPECT_FALSE(blocked.listening());
    ASSERT_TRUE(blocked.problem());
    EXPECT_NE(blocked.problem()->find("could not be saved"), std::string::npos);
}

TEST_F(MCPHostServerTest, TheBridgeRelaysACallWithTheToken) {
    const auto out =
        throughTheBridge(port, R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"nope"}})");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(json::parse(out[0]),
              MCPServer::result(MCPServer::text("Tarvi has no tool called nope.", true), 9));
}

}  // namespace
}  // namespace tarvi
