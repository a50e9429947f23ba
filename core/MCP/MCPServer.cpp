/*
 * Frames HTTP requests out of received bytes, judges whether they may be served, and builds the
 * JSON-RPC answers that need no tool. request cuts the bytes at headEnding, has head parse what
 * comes before it and bodyLength settle how much must follow, then copies the body. allowed and
 * expectsContinue work on the lower-case header names that head produces. reply picks an answer by
 * method name and wraps it with result or error, both of which carry the caller's id; idAsSent
 * then works on the answer once it is JSON text.
 */
#include "core/MCP/MCPServer.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/MCP/MCPPrompts.h"
#include "core/MCP/MCPTool.h"
#include "platform/json/Json.h"
#include "platform/text/Utf8Repair.h"

namespace tarvi::MCPServer {

// Sent in the initialize answer. The tools are named here as in MCPTool's catalogue, so a tool
// renamed there must be renamed here too.
const std::string_view instructions =
    "Tarvi makes videos from footage. Start with overview: a line for every clip. read_clips gives the "
    "lines of the clips you need, each tagged (C14.03); cut, describe and fix by those tags, never by "
    "times. Pictures cost far more than words: look only when words cannot answer; read_loudness finds "
    "loud and quiet places by line. list_bookmarks is where the owner wants you to look. Before changing "
    "a video you read a while ago, what_changed says what the owner did since, so you keep it. Every "
    "change is one undo step for the owner.";

const std::string_view closed =
    "Tarvi is not answering. Ask the owner to open Tarvi with a project, and to switch on Let Claude "
    "Connect in Settings ▸ MCP.";

namespace {

using json::Value;

// The result is a view into the argument, so the caller's text must outlive it. A text of nothing
// but blanks gives an empty view.
std::string_view trimSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// One Content-Length value: a decimal integer with an optional sign; anything else, or a number
// that does not fit 64 bits, counts as 0.
std::int64_t lengthValue(std::string_view text) {
    text = trimSpacesAndTabs(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // all_of holds for an empty range, so a lone sign has to be caught by the empty test. A second
    // sign, as in "+-5", fails the digit test.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    // Read as unsigned so that the most negative 64-bit value still fits.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    constexpr auto largest = static_cast<std::uint64_t>(INT64_MAX);
    // The subtraction wraps in unsigned arithmetic and the cast brings it back: for "-5", 0 - 5 is
    // 2^64 - 5, which becomes -5. The negative side reaches one further than the positive, hence
    // largest + 1.
    if (negative) return magnitude <= largest + 1 ? static_cast<std::int64_t>(0 - magnitude) : 0;
    return magnitude <= largest ? static_cast<std::int64_t>(magnitude) : 0;
}

std::string firstWord(std::string_view line) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    const auto end = line.find(' ', start);
    return std::string(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

// The host part of a URL: between "scheme://" (and any user information) and the port, path,
// query or fragment; an IPv6 literal keeps its brackets. Empty when the text is no such URL.
std::string urlHost(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    const auto scheme = url.substr(0, colon);
    // scheme.front() needs a non-empty scheme, which the colon == 0 test above ensures.
    const bool schemeOk = std::isalpha(static_cast<unsigned char>(scheme.front())) &&
                          std::all_of(scheme.begin(), scheme.end(), [](char c) {
                              return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                          });
    if (!schemeOk || url.substr(colon + 1, 2) != "//") return {};
    std::string_view authority = url.substr(colon + 3);
    // The path, query and fragment go first, so that an '@' or ':' inside them is not taken for
    // part of the authority.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The last '@' ends the user information: "localhost@elsewhere:80" gives "elsewhere", not the
    // name written before the '@'.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // Handled before the port is cut off, because the address in brackets has colons of its own. A
    // bracket that is never closed gives no host.
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        return close == std::string_view::npos ? std::string() : std::string(authority.substr(0, close + 1));
    }
    return std::string(authority.substr(0, authority.find(':')));
}

// An exact comparison: another spelling such as "LOCALHOST" or "[::1]" is refused, and so is the
// empty text urlHost gives for a malformed URL.
bool acceptedHost(const std::string& host) { return host == "127.0.0.1" || host == "localhost"; }

// Compares in time that does not depend on where the texts first differ.
bool sameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    // XOR is 0 only for equal bytes, and OR keeps every bit once set, so one differing pair is
    // enough to leave a mark. Leaving the loop early would let the time taken tell how long the
    // matching start is.
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

Value error(const Value& id, int code, std::string_view message) {
    return Value{{"jsonrpc", "2.0"}, {"id", id}, {"error", Value{{"code", code}, {"message", message}}}};
}

Value initializeResult(const Value& params, std::string_view version) {
    // A version the client names as a string is echoed without being compared with
    // protocolVersion, which is used when the field is absent or of another type.
    const auto asked = params.find("protocolVersion");
    return Value{
        {"protocolVersion", asked != params.end() && asked->is_string() ? *asked : Value(protocolVersion)},
        {"capabilities", Value{{"tools", Value::object()}, {"prompts", Value::object()}}},
        {"serverInfo", Value{{"name", serverName}, {"version", version}}},
        {"instructions", instructions},
    };
}

Value toolList() {
    Value tools = Value::array();
    for (const auto& tool : MCPTool::all()) tools.push_back(tool.listed());
    return Value{{"tools", std::move(tools)}};
}

}  // namespace

std::optional<MCPRequest> head(std::string_view head) {
    // A text that the repair leaves unchanged was UTF-8 already.
    if (repairUtf8(head) != head) return std::nullopt;
    MCPRequest framed;
    std::size_t lineStart = 0;
    for (bool first = true;; first = false) {
        // The head comes without its closing blank line, so its last line has no "\r\n" after it;
        // that is what ends the loop. An empty head still makes one pass and gives an empty
        // method.
        const auto lineEnd = head.find("\r\n", lineStart);
        const auto line = head.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                                    : lineEnd - lineStart);
        if (first) {
            framed.method = firstWord(line);
            // Without a space rfind gives npos, and adding 1 wraps to 0, so the whole line is
            // compared. "GET / HTTP/1.0" gives "HTTP/1.0" and no interim answers; any word but the
            // two below counts as a newer version.
            const auto version = line.substr(std::min(line.rfind(' ') + 1, line.size()));
            framed.takesInterimAnswers = version != "HTTP/1.0" && version != "HTTP/0.9";
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            std::string name(line.substr(0, colon));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
            std::string value(trimSpacesAndTabs(line.substr(colon + 1)));
            auto& held = framed.headers[name];
            // A name met for the first time has an empty entry, so its value is simply stored.
            // Content-Length "5" followed by "6" becomes "5, 6", which declaredLength splits
            // again; overwriting would hide the disagreement.
            held = name == "content-length" && !held.empty() ? held + ", " + value : std::move(value);
        }
        if (lineEnd == std::string_view::npos) break;
        lineStart = lineEnd + 2;
    }
    return framed;
}

bool expectsContinue(const MCPRequest& head) {
    const auto expect = head.headers.find("expect");
    if (!head.takesInterimAnswers || expect == head.headers.end()) return false;
    std::string value = expect->second;
    std::transform(value.begin(), value.end(), value.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return value == "100-continue";
}

std::optional<std::int64_t> declaredLength(const std::map<std::string, std::string>& headers) {
    const auto found = headers.find("content-length");
    // No Content-Length means no body, so such a request is whole as soon as its head has ended.
    if (found == headers.end()) return 0;
    // Several lines (joined by commas) frame the request only when they all say the same.
    std::optional<std::int64_t> length;
    for (std::string_view rest = found->second;;) {
        const auto comma = rest.find(',');
        // Without a comma, substr takes all that is left. "5, 5" gives 5 twice and is accepted;
        // "5, 6" disagrees, and so does "5, x", since x reads as 0.
        const std::int64_t each = lengthValue(rest.substr(0, comma));
        if (length && *length != each) return std::nullopt;
        length = each;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // The loop has run at least once, so length holds a value here.
    if (*length < 0) return std::nullopt;
    return length;
}

std::optional<std::int64_t> bodyLength(const std::map<std::string, std::string>& headers) {
    const auto length = declaredLength(headers);
    // An untellable length and one that is too large give the same empty answer; a caller that
    // must tell them apart asks declaredLength.
    if (!length || *length > largestBody) return std::nullopt;
    return length;
}

std::optional<MCPRequest> request(const Bytes& received) {
    const auto* begin = reinterpret_cast<const char*>(received.data());
    const std::string_view bytes(begin, received.size());
    // Each call searches from the first byte again, since no position is kept between calls.
    const auto headEnd = bytes.find(headEnding);
    if (headEnd == std::string_view::npos) return std::nullopt;
    auto framed = head(bytes.substr(0, headEnd));
    if (!framed) return std::nullopt;
    const auto length = bodyLength(framed->headers);
    if (!length) return std::nullopt;
    const std::size_t bodyStart = headEnd + headEnding.size();
    // headEnding was found, so bodyStart is at most received.size() and the subtraction cannot
    // wrap; bodyLength has ruled out negative lengths, so the cast keeps the value. With headEnd
    // at 50 and a length of 5, bodyStart is 54 and the request is whole from 59 bytes on. Later
    // bytes are left out of the body.
    if (received.size() - bodyStart < static_cast<std::size_t>(*length)) return std::nullopt;
    framed->body.assign(received.begin() + static_cast<std::ptrdiff_t>(bodyStart),
                        received.begin() + static_cast<std::ptrdiff_t>(bodyStart) + *length);
    return framed;
}

bool allowed(const std::map<std::string, std::string>& headers, std::string_view token) {
    // A missing Origin passes, but one that is present must name an accepted host: "null" has no
    // scheme, gives an empty host and is refused.
    if (const auto origin = headers.find("origin"); origin != headers.end()) {
        if (!acceptedHost(urlHost(origin->second))) return false;
    }
    const auto host = headers.find("host");
    // A Host header has no scheme, so one is put in front to let urlHost strip the port:
    // "localhost:17172" gives "localhost". A request without Host is refused.
    if (host == headers.end() || !acceptedHost(urlHost("http://" + host->second))) return false;
    const auto authorization = headers.find("authorization");
    return !token.empty() && authorization != headers.end() &&
           sameSecret(authorization->second, "Bearer " + std::string(token));
}

std::optional<Value> reply(const Value& message, std::string_view version) {
    if (!message.is_object()) return std::nullopt;
    const auto idField = message.find("id");
    if (idField == message.end() || idField->is_null()) return std::nullopt;
    const Value& id = *idField;
    // Static because params below is a reference and needs an object that outlives the expression.
    // Params that are missing or no object, such as an array, are read as this empty one.
    static const Value noParams = Value::object();
    const auto paramsField = message.find("params");
    const Value& params = paramsField != message.end() && paramsField->is_object() ? *paramsField : noParams;
    const auto methodField = message.find("method");
    // The id is checked before the method, so a message without an id gets no answer even when its
    // method is missing or unknown.
    if (methodField == message.end() || !methodField->is_string()) return error(id, -32601, "Method not found");
    const auto& method = methodField->get_ref<const std::string&>();

    if (method == "initialize") return result(initializeResult(params, version), id);
    if (method == "ping") return result(Value::object(), id);
    if (method == "tools/list") return result(toolList(), id);
    if (method == "prompts/list") return result(Value{{"prompts", prompts()}}, id);
    if (method == "prompts/get") {
        if (auto prompt = MCPPrompts::get(params)) return result(*prompt, id);
        return error(id, -32602, "No such prompt");
    }
    // A host that can run tools must take "tools/call" before it comes here. The answer is a
    // result with isError set, not a JSON-RPC error, so the closed text arrives as tool output.
    if (method == "tools/call") return result(text(closed, true), id);
    return error(id, -32601, "Method not found");
}

std::string idAsSent(std::string answer, std::string_view request) {
    const auto sent = json::memberSpan(request, "id");
    if (!sent || sent->second == 0) return answer;
    const std::string_view number = request.substr(sent->first, sent->second);
    // A JSON number starts with a minus sign or a digit, so strings, null and other values stop
    // here.
    if (number.front() != '-' && (number.front() < '0' || number.front() > '9')) return answer;
    // An id of 30 digits is parsed to a double and would be written in exponent form; the
    // request's own digits replace that. number points into request, so changing answer does not
    // disturb it.
    if (const auto written = json::memberSpan(answer, "id")) answer.replace(written->first, written->second, number);
    return answer;
}

Value result(const Value& result, const Value& id) {
    return Value{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}};
}

// Whether the tool failed travels inside the result, so result wraps both outcomes alike. The
// content is a list even though it holds a single text.
Value text(std::string_view text, bool failed) {
    return Value{{"content", Value::array({Value{{"type", "text"}, {"text", text}}})}, {"isError", failed}};
}

Value prompts() { return MCPPrompts::list(); }

}  // namespace tarvi::MCPServer
