/*
 * Tests the bridge that reads JSON-RPC lines, answers some itself and sends tool calls on to the
 * running application over HTTP. Most tests run MCPBridge::loop in this process, with memory files
 * for input and output and a LoopbackServer as the host, and then compare the lines written and
 * the requests received. The others start the real program with --mcp, to check its exit status
 * and its output. The fixture gives each test its own runtime folder, which is where the token
 * file is looked for.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/MCP/MCPBridge.h"
#include "core/MCP/MCPServer.h"
#include "platform/json/Json.h"
#include "support/LoopbackServer.h"
#include "support/RunTarvi.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

const std::string call = R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"overview"}})";

// What a client gets when the host gives no usable answer: an ordinary result carrying the closed
// text, under the id of its call.
json::Value closedAnswer(int id) { return MCPServer::result(MCPServer::text(MCPServer::closed, true), id); }

// A file in memory holding the text, to be read from its start.
int memoryFile(const std::string& text) {
    // A memory file ends where its text ends, so the loop meets the end of its input and returns;
    // a pipe would need a writer to close it.
    const int descriptor = ::memfd_create("bridge", MFD_CLOEXEC);
    if (descriptor < 0 || ::write(descriptor, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("no memory file");
    ::lseek(descriptor, 0, SEEK_SET);
    return descriptor;
}

// The bridge's answers to the input, against the host at address.
std::vector<std::string> answers(const std::string& input, const std::string& address) {
    const int in = memoryFile(input);
    const int out = memoryFile("");
    MCPBridge::loop(in, out, address);
    // Seeking to the end gives the number of bytes written; pread then reads from offset 0
    // whatever the position is.
    std::string written(static_cast<std::size_t>(::lseek(out, 0, SEEK_END)), '\0');
    const auto read = ::pread(out, written.data(), written.size(), 0);
    ::close(in);
    ::close(out);
    if (read != static_cast<ssize_t>(written.size())) throw std::runtime_error("unreadable output");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < written.size();) {
        // For "{}\n{}\n", six bytes, the newlines are at 2 and 5, which gives two lines and ends
        // with start at 6. A last line without a newline is kept too, as substr stops at the end
        // of the text.
        const auto end = written.find('\n', start);
        lines.push_back(written.substr(start, end - start));
        start = end == std::string::npos ? written.size() : end + 1;
    }
    return lines;
}

// An address on 127.0.0.1 where connections are refused: the port is held by a socket that never
// listens, so nothing else can take it while the value lives.
class RefusingAddress {
public:
    RefusingAddress() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        // The port stays 0, which lets the system choose a free one; getsockname then tells which
        // it was, in network byte order.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback port");
        text_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/mcp";
    }
    RefusingAddress(const RefusingAddress&) = delete;
    RefusingAddress& operator=(const RefusingAddress&) = delete;
    ~RefusingAddress() { ::close(socket_); }
    const std::string& text() const { return text_; }

private:
    int socket_;
    std::string text_;
};

// The exit status of `tarvi --mcp` reading the input with its standard output a pipe that no one
// reads any more (-1 when it did not exit normally, a signal for instance).
int statusWithClosedOutput(const std::filesystem::path& folder, const std::string& input) {
    const auto inputFile = folder / "input";
    std::ofstream(inputFile) << input;
    // The read end is closed before the child starts, so its very first write already finds no
    // reader.
    int output[2];
    // The statuses of -2 here and below mean that the child could not be started at all.
    if (::pipe2(output, O_CLOEXEC) != 0) return -2;
    ::close(output[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputFile.c_str(), O_RDONLY, 0);
    // The copy at standard output does not inherit close-on-exec, so it stays open in the child
    // while the pipe's original descriptors close.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    // posix_spawn takes pointers to non-const characters, so both arguments live in strings that
    // can be modified.
    std::string binary = tarviBinary(), flag = "--mcp";
    char* arguments[] = {binary.data(), flag.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, binary.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) return -2;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MCPBridgeTest : public testing::Test {
protected:
    TemporaryFolder runtime;
    // Declared after runtime because it uses its path.
    ScopedEnvironment runtimeFolder{"XDG_RUNTIME_DIR", runtime.path().string()};
};

TEST_F(MCPBridgeTest, PassesOnTheHostsObjectOnOneLineWithTheToken) {
    std::filesystem::create_directories(runtime.path() / "tarvi");
    // The newline at the end is not part of the token: the header expected below goes without it.
    std::ofstream(runtime.path() / "tarvi" / "mcp-token") << "t0ken\n";
    LoopbackServer host({{.status = 200, .body = "{\n  \"jsonrpc\": \"2.0\", \"id\": 7,\n  \"result\": {\"isError\": false}\n}\n"}});
    const auto out = answers(call + "\n", host.address() + "/mcp");
    ASSERT_EQ(out.size(), 1u);
    // The host's spaced-out answer has to become one line, since a newline ends a message here.
    // The keys come out sorted, id first.
    EXPECT_EQ(out[0], R"({"id":7,"jsonrpc":"2.0","result":{"isError":false}})");
    const auto requests = host.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/mcp");
    EXPECT_EQ(requests[0].body, call);
    EXPECT_EQ(requests[0].headers.at("authorization"), "Bearer t0ken");
    EXPECT_EQ(requests[0].headers.at("content-type"), "application/json");
}

TEST_F(MCPBridgeTest, WithoutATokenFileNoAuthorizationIsSent) {
    LoopbackServer host({{.status = 401, .body = ""}});
    EXPECT_EQ(json::parse(answers(call + "\n", host.address()).at(0)), closedAnswer(7));
    EXPECT_FALSE(host.requests().at(0).headers.contains("authorization"));
}

TEST_F(MCPBridgeTest, AnyBodyThatIsNotExactlyOneObjectGetsTheClosedText) {
    // Nothing, HTML, an array, two objects, an object with a tail and a bare string: each must be
    // replaced, as the client would otherwise read something that is no answer.
    for (const auto* body : {"", "<html>Forbidden</html>", "[1,2]", "{} {}", "{\"a\":1}x", "\"text\""}) {
        SCOPED_TRACE(body);
        LoopbackServer host({{.status = 403, .body = body}});
        const auto out = answers(call + "\n", host.address());
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(json::parse(out[0]), closedAnswer(7));
    }
}

TEST_F(MCPBridgeTest, OnlyToolCallsTravel) {
    LoopbackServer host({{.status = 200, .body = "{}"}});
    // Six lines give two answers. The blank line, the array, the text that is not JSON and the
    // notification get none; the ping is answered without the host, and the tool call is the
    // single request it receives.
    const auto out = answers("\n[1]\nnot json\n{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}\n"
                             "{\"jsonrpc\":\"2.0\",\"id\":\"p\",\"method\":\"ping\"}\n"
                             "{\"jsonrpc\":\"2.0\",\"method\":\"tools/call\"}\n",
                             host.address());
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(json::parse(out[0]), json::parse(R"({"jsonrpc":"2.0","id":"p","result":{}})"));
    // The host answered the call without an id with an object: passed on as the host's answer.
    EXPECT_EQ(out[1], "{}");
    EXPECT_EQ(host.requests().size(), 1u);
}

TEST_F(MCPBridgeTest, TarviMcpAnswersPingAndEndsWithTheInput) {
    TemporaryFolder folder;
    const auto ran = runTarvi(folder.path(), {"--mcp"}, R"({"jsonrpc":"2.0","id":1,"method":"ping"})" "\n");
    EXPECT_EQ(ran.status, 0);
    ASSERT_FALSE(ran.output.empty());
    EXPECT_EQ(ran.output.back(), '\n');
    // The first newline is also the last character, so the output is exactly one line.
    EXPECT_EQ(ran.output.find('\n'), ran.output.size() - 1);
    EXPECT_EQ(json::parse(ran.output), json::parse(R"({"jsonrpc":"2.0","id":1,"result":{}})"));
}

TEST_F(MCPBridgeTest, ACallThatFindsNoHostGetsTheClosedText) {
    const RefusingAddress nowhere;
    // Compared as text, not as parsed JSON, so the compact one-line form is checked as well.
    EXPECT_EQ(answers(call + "\n", nowhere.text()), std::vector{json::dump(closedAnswer(7), json::Style::compact)});
}

TEST_F(MCPBridgeTest, LinesThatCannotBeReadAreDroppedAndTheNextIsAnswered) {
    const std::string ping = R"({"jsonrpc":"2.0","id":2,"method":"ping"})";
    const std::string pong = R"({"id":2,"jsonrpc":"2.0","result":{}})";
    LoopbackServer host({{.status = 200, .body = "{}"}});
    // One line holds a number too large for a double, the other arrays nested 100,000 deep. Both
    // carry id 1, so an answer to either would stand before the pong of id 2.
    for (const std::string& bad : {std::string(R"({"jsonrpc":"2.0","id":1,"method":"ping","params":{"n":1e400}})"),
                                   "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\",\"params\":" +
                                       std::string(100'000, '[') + std::string(100'000, ']') + "}"}) {
        SCOPED_TRACE(bad.substr(0, 60));
        EXPECT_EQ(answers(bad + "\n" + ping + "\n", host.address()), std::vector{pong});
    }
    // Neither the dropped lines nor the ping may reach the host.
    EXPECT_TRUE(host.requests().empty());
}

TEST_F(MCPBridgeTest, TarviMcpEndsQuietlyWhenItsOutputIsClosed) {
    TemporaryFolder folder;
    // Status 0 and not -1: writing to a pipe without a reader raises SIGPIPE, which by default
    // would end the program by signal.
    EXPECT_EQ(statusWithClosedOutput(folder.path(), R"({"jsonrpc":"2.0","id":1,"method":"ping"})" "\n"), 0);
}

TEST_F(MCPBridgeTest, TarviMcpWinsOverOtherModesAndAnswersInOrder) {
    TemporaryFolder folder;
    // The command line also asks for a new project, which must not be made. Of the input, the
    // blank line, the notification and the ping with 1e400 get no answer, which leaves those to
    // initialize and tools/list, in that order.
    const auto ran = runTarvi(folder.path(), {"--new", "x.tvproj", "--mcp"},
                              "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\"}\n\n"
                              "{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}\n"
                              "{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"ping\",\"params\":[1e400]}\n"
                              "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/list\"}\n");
    EXPECT_EQ(ran.status, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.tvproj"));
    std::istringstream lines(ran.output);
    std::vector<json::Value> out;
    for (std::string line; std::getline(lines, line);) out.push_back(json::parse(line));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]["result"]["protocolVersion"], "2025-06-18");
    // TARVI_VERSION must be a string literal, as it is joined with the raw strings on both sides
    // while compiling.
    EXPECT_EQ(out[0]["result"]["serverInfo"], json::parse(R"({"name":"tarvi","version":")" TARVI_VERSION R"("})"));
    // The number of tools offered: it has to change here whenever a tool is added or removed.
    EXPECT_EQ(out[1]["result"]["tools"].size(), 22u);
}

}  // namespace
}  // namespace tarvi
