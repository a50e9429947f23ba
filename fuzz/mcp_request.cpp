// The MCP host's bytes from a connection: framing, the access check and the JSON-RPC answer.
#include "core/MCP/MCPServer.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/Json.h"

using namespace tarvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto request = MCPServer::request(Bytes(data, data + size));
    if (!request) return 0;
    fuzz::require(static_cast<std::int64_t>(request->body.size()) <= MCPServer::largestBody);
    MCPServer::allowed(request->headers, "token");
    fuzz::refusingWithUserError([&] {
        const auto message = json::parse(request->body);
        if (const auto answer = MCPServer::reply(message, "0.1.0")) json::dump(*answer, json::Style::compact);
    });
    return 0;
}
