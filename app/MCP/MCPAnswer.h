#pragma once

#include <string>
#include <string_view>

namespace tarvi {

// The HTTP answer the MCP host writes for one request: a status line, three fixed headers and
// the body, then the connection closes.
struct MCPAnswer {
    // The JSON-RPC error for a body that is not a JSON object, exactly 75 bytes.
    static constexpr std::string_view parseError =
        R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})";

    std::string status;
    std::string body;

    static MCPAnswer forbidden() { return {"403 Forbidden", {}}; }
    static MCPAnswer methodNotAllowed() { return {"405 Method Not Allowed", {}}; }
    static MCPAnswer badRequest() { return {"400 Bad Request", std::string(parseError)}; }
    static MCPAnswer accepted() { return {"202 Accepted", {}}; }
    // A request longer than the host takes, and one whose length cannot be told from its head: a
    // JSON-RPC error whose message says so in a sentence.
    static MCPAnswer payloadTooLarge();
    static MCPAnswer unframed();
    static MCPAnswer ok(std::string body) { return {"200 OK", std::move(body)}; }

    // The bytes on the wire: "HTTP/1.1 <status>", Content-Type, Content-Length and
    // "Connection: close", an empty line, the body.
    std::string bytes() const;

    bool operator==(const MCPAnswer&) const = default;
};

}  // namespace tarvi
