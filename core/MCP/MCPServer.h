#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/Bytes.h"

namespace tarvi {

// One HTTP/1.1 request framed out of a connection's bytes. The request target is not kept: the
// path plays no part.
struct MCPRequest {
    std::string method;
    // Names in lower case; a later header of the same name replaces an earlier one, except that
    // Content-Length lines are joined, as "5, 5", so that two that disagree can be told.
    std::map<std::string, std::string> headers;
    Bytes body;
    // Whether the client may be written interim ("1xx") answers: not one that names HTTP/1.0 or
    // older, which would take the first as its answer.
    bool takesInterimAnswers = true;
    bool operator==(const MCPRequest&) const = default;
};

// The protocol layer through which an assistant reaches the open project: JSON-RPC 2.0 over HTTP.
// It owns no socket, thread or file; every function is pure, so any thread may call it.
namespace MCPServer {

inline constexpr std::uint16_t port = 17172;
// The most body bytes a request may declare. A request declaring more never frames, so a host
// reading at most this much past the head can stop reading and drop the connection.
inline constexpr std::int64_t largestBody = 16 * 1024 * 1024;
extern const std::string_view instructions;
extern const std::string_view closed;
inline constexpr std::string_view protocolVersion = "2025-06-18";
inline constexpr std::string_view serverName = "tarvi";

// What ends a request's head.
inline constexpr std::string_view headEnding = "\r\n\r\n";

// The method and headers of a request's head (the bytes before headEnding), with no body; nothing
// when the head is not UTF-8.
std::optional<MCPRequest> head(std::string_view head);

// Whether the client waits for "100 Continue" before it sends the body: it asks with
// "Expect: 100-continue", and only a client that takes interim answers is heeded.
bool expectsContinue(const MCPRequest& head);

// The body length the headers declare, however large: 0 without a usable Content-Length; nothing
// when the request's length cannot be told: Content-Length lines that disagree, or a negative one.
std::optional<std::int64_t> declaredLength(const std::map<std::string, std::string>& headers);

// declaredLength, and nothing too when it is above largestBody, so the request can never become
// whole.
std::optional<std::int64_t> bodyLength(const std::map<std::string, std::string>& headers);

// The request held by the bytes received so far, or nothing while they hold no whole request.
// A negative Content-Length, or one above largestBody, never becomes whole. Nothing is ever
// allocated from the declared length: the body is copied from bytes that have arrived.
std::optional<MCPRequest> request(const Bytes& received);

// Whether a request may be served: its Host (and Origin, when present) name this machine, and it
// carries "Authorization: Bearer <token>" with the host's access token. Any local process can
// reach the port; the token, in a file only the user can read, tells the owner's own assistant
// from the rest. An empty token allows nothing.
bool allowed(const std::map<std::string, std::string>& headers, std::string_view token);

// The answer to a JSON-RPC message that runs no tool, or nothing when no answer is due (a
// notification, an id of null). A "tools/call" that reaches it is answered as a failed tool
// result carrying the closed text. version goes into "serverInfo".
std::optional<nlohmann::json> reply(const nlohmann::json& message, std::string_view version);

// {"jsonrpc": "2.0", "id": id, "result": result}.
nlohmann::json result(const nlohmann::json& result, const nlohmann::json& id);

// The JSON text of an answer to the request with the answer's "id" written exactly as the
// request's text wrote it, when that is a number: a parsed value holds an integer beyond 64 bits
// only rounded, and the client must find its own id again. Other ids are left as they are.
std::string idAsSent(std::string answer, std::string_view request);

// A tool result: one text content and "isError".
nlohmann::json text(std::string_view text, bool failed);

// The prompt descriptors: one per kit offered over MCP, in kit-table order.
nlohmann::json prompts();

}  // namespace MCPServer

}  // namespace tarvi
