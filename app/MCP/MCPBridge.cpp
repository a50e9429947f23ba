#include "app/MCP/MCPBridge.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stop_token>

#include "core/MCP/MCPServer.h"
#include "core/MCP/MCPToken.h"
#include "platform/json/Json.h"
#include "platform/net/HttpClient.h"

namespace tarvi::MCPBridge {

namespace {

constexpr std::chrono::seconds callTimeout{600};

std::optional<json::Value> object(std::string_view text) {
    try {
        auto value = json::parse(text);
        if (value.is_object()) return value;
    } catch (const json::DecodeError&) {
    }
    return std::nullopt;
}

// The host's answer to a tool call, re-encoded on one line; nothing when the call did not get
// through or the answer is not exactly one JSON object (an HTTP error page, an empty body).
std::optional<std::string> relayed(const std::string& line, const std::string& address) {
    // No token file: no Authorization header; the host then refuses and the call gets the closed text.
    auto request = HttpRequest::postJson(address, line, MCPToken::read().value_or(""), callTimeout);
    try {
        const auto response = HttpClient::send(request, std::stop_token());
        if (auto answer = object(response.body))
            return MCPServer::idAsSent(json::dump(*answer, json::Style::compact), line);
    } catch (const UserError&) {
    }
    return std::nullopt;
}

// Writes the whole line and its line break in one write, unbuffered, so the assistant gets each
// answer at once. False when standard output is gone (the assistant closed its end).
bool writeLine(const std::string& text) {
    const std::string line = text + '\n';
    std::size_t written = 0;
    while (written < line.size()) {
        const auto result = ::write(STDOUT_FILENO, line.data() + written, line.size() - written);
        if (result < 0 && errno == EINTR) continue;
        if (result <= 0) return false;
        written += static_cast<std::size_t>(result);
    }
    return true;
}

}  // namespace

std::string hostAddress() { return "http://127.0.0.1:" + std::to_string(MCPServer::port) + "/mcp"; }

void loop(std::istream& input, const std::function<bool(const std::string&)>& write, const std::string& address) {
    const std::string version = TARVI_VERSION;
    std::string line;
    while (std::getline(input, line)) {
        const auto message = object(line);
        if (!message) continue;
        const auto method = message->find("method");
        if (method != message->end() && *method == "tools/call") {
            if (auto answer = relayed(line, address)) {
                if (!write(*answer)) return;
                continue;
            }
        }
        if (const auto answer = MCPServer::reply(*message, version)) {
            if (!write(MCPServer::idAsSent(json::dump(*answer, json::Style::compact), line))) return;
        }
    }
}

void run() {
    // An assistant that closes its end of standard output ends the bridge like the end of its
    // input, through a failed write instead of the signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    loop(std::cin, writeLine, hostAddress());
    std::exit(0);
}

}  // namespace tarvi::MCPBridge
