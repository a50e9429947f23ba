#include "app/MCP/MCPBridge.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <stop_token>
#include <thread>

#include "app/MCP/LineInput.h"
#include "core/MCP/MCPServer.h"
#include "core/MCP/MCPToken.h"
#include "platform/json/Json.h"
#include "platform/net/HttpClient.h"

namespace tarvi::MCPBridge {

namespace {

constexpr std::chrono::seconds callTimeout{600};
// Passing a cancellation on: the host answers it at once when it is there.
constexpr std::chrono::seconds cancelTimeout{5};

std::optional<json::Value> object(std::string_view text) {
    try {
        auto value = json::parse(text);
        if (value.is_object()) return value;
    } catch (const json::DecodeError&) {
    }
    return std::nullopt;
}

// The host's answer to a line posted to it; nothing when it did not get through, or stop was
// asked for.
std::optional<HttpResponse> posted(const std::string& line, const std::string& address,
                                   std::chrono::milliseconds timeout, std::stop_token stop) {
    // No token file: no Authorization header; the host then refuses.
    auto request = HttpRequest::postJson(address, line, MCPToken::read().value_or(""), timeout);
    try {
        return HttpClient::send(request, std::move(stop));
    } catch (const UserError&) {
    }
    return std::nullopt;
}

// The host's answer to a tool call, re-encoded on one line; nothing when the call did not get
// through or the answer is not exactly one JSON object (an HTTP error page, an empty body).
std::optional<std::string> relayed(const std::string& line, const std::string& address, std::stop_token stop) {
    if (const auto response = posted(line, address, callTimeout, std::move(stop)))
        if (auto answer = object(response->body))
            return MCPServer::idAsSent(json::dump(*answer, json::Style::compact), line);
    return std::nullopt;
}

// Whether the line is a "notifications/cancelled" naming the request id.
bool cancels(const std::string& line, const json::Value& id) {
    if (id.is_null()) return false;
    const auto message = object(line);
    if (!message || message->value("method", json::Value()) != "notifications/cancelled") return false;
    const auto params = message->find("params");
    return params != message->end() && params->is_object() && params->value("requestId", json::Value()) == id;
}

// Writes the whole line and its line break in one write, unbuffered, so the assistant gets each
// answer at once. False when the output is gone (the assistant closed its end).
bool writeLine(int output, const std::string& text) {
    const std::string line = text + '\n';
    std::size_t written = 0;
    while (written < line.size()) {
        const auto result = ::write(output, line.data() + written, line.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) return false;
        written += static_cast<std::size_t>(result);
    }
    return true;
}

// How a relayed call ended, as the assistant is to see it.
struct Relay {
    // The host's answer, when it is to be written.
    std::optional<std::string> answer;
    // The assistant cancelled the call: it is owed no answer.
    bool cancelled = false;
    // The assistant no longer reads the output.
    bool outputGone = false;
};

// Posts the tool call on a thread of its own and watches the assistant meanwhile, reading its
// input into `input` without handling it: the call ends, unanswered, at a cancellation naming it,
// which is passed on to the host, or once the output is gone.
Relay relay(const std::string& line, const json::Value& id, LineInput& input, int output,
            const std::string& address) {
    Relay relay;
    const int done = ::eventfd(0, EFD_CLOEXEC);
    if (done < 0) {
        relay.answer = relayed(line, address, std::stop_token());
        return relay;
    }
    std::stop_source stop;
    std::optional<std::string> answer;
    std::jthread call([&] {
        answer = relayed(line, address, stop.get_token());
        const std::uint64_t one = 1;
        static_cast<void>(::write(done, &one, sizeof one));
    });
    // The lines not yet taken all came after the call, some perhaps read with it.
    std::size_t looked = 0;
    for (;;) {
        for (; looked < input.read().size() && !relay.cancelled; ++looked) {
            if (!cancels(input.read()[looked], id)) continue;
            relay.cancelled = true;
            posted(input.read()[looked], address, cancelTimeout, std::stop_token());
        }
        if (relay.cancelled) break;
        std::array<pollfd, 3> watched{{{.fd = done, .events = POLLIN, .revents = 0},
                                       {.fd = output, .events = 0, .revents = 0},
                                       {.fd = input.ended() ? -1 : input.descriptor(), .events = POLLIN, .revents = 0}}};
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (watched[0].revents != 0) break;
        relay.outputGone = (watched[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
        if (relay.outputGone) break;
        if (watched[2].revents != 0) input.readSome();
    }
    // Closes the call's connection, which tells the host its client has gone.
    if (relay.cancelled || relay.outputGone) stop.request_stop();
    call.join();
    ::close(done);
    if (!relay.cancelled && !relay.outputGone) relay.answer = std::move(answer);
    return relay;
}

}  // namespace

std::string hostAddress() { return "http://127.0.0.1:" + std::to_string(MCPServer::port) + "/mcp"; }

void loop(int input, int output, const std::string& address) {
    const std::string version = TARVI_VERSION;
    LineInput lines(input);
    while (const auto line = lines.next()) {
        const auto message = object(*line);
        if (!message) continue;
        const auto method = message->find("method");
        if (method != message->end() && *method == "tools/call") {
            const auto id = message->value("id", json::Value());
            const auto relayedCall = relay(*line, id, lines, output, address);
            if (relayedCall.outputGone) return;
            // The protocol asks for no answer to a cancelled request.
            if (relayedCall.cancelled) continue;
            if (relayedCall.answer) {
                if (!writeLine(output, *relayedCall.answer)) return;
                continue;
            }
        }
        if (const auto answer = MCPServer::reply(*message, version)) {
            if (!writeLine(output, MCPServer::idAsSent(json::dump(*answer, json::Style::compact), *line))) return;
        }
    }
}

void run() {
    // An assistant that closes its end of standard output ends the bridge like the end of its
    // input, through a failed write instead of the signal.
    std::signal(SIGPIPE, SIG_IGN);
    loop(STDIN_FILENO, STDOUT_FILENO, hostAddress());
    std::exit(0);
}

}  // namespace tarvi::MCPBridge
