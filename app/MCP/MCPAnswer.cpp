/*
 * Builds the answers that need a sentence of explanation, and turns any answer into the text sent.
 * The refusals pair an HTTP status with a JSON-RPC error as the body.
 */
#include "app/MCP/MCPAnswer.h"

#include "platform/json/Json.h"

namespace tarvi {

namespace {

// An invalid request (-32600) answered to no id.
std::string invalidRequest(std::string_view sentence) {
    // The id is null because the request was refused before its own id could be known, as JSON-RPC
    // asks.
    return json::dump(json::Value{{"jsonrpc", "2.0"},
                                  {"id", nullptr},
                                  {"error", json::Value{{"code", -32600}, {"message", sentence}}}},
                      json::Style::compact);
}

}  // namespace

MCPAnswer MCPAnswer::payloadTooLarge() {
    return {"413 Payload Too Large",
            invalidRequest("The request is larger than the 4 MiB (4,194,304 bytes) Tarvi takes at once.")};
}

MCPAnswer MCPAnswer::unframed() {
    return {"400 Bad Request", invalidRequest("The request's length cannot be told from its head: its "
                                              "Content-Length headers disagree or are negative, or the head "
                                              "is not UTF-8.")};
}

std::string MCPAnswer::bytes() const {
    // The length is counted in bytes, not characters, and an empty body is announced as 0.
    std::string out = "HTTP/1.1 " + status +
                      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                      "\r\nConnection: close\r\n\r\n";
    out += body;
    return out;
}

}  // namespace tarvi
