// The bridge's standard input: every answer it writes is one line holding one JSON object. Tool
// calls go to an address the HTTP client refuses at once (no waiting on a socket), so they get the
// answer they get while the editor is closed.
#include <sstream>

#include "app/MCP/MCPBridge.h"
#include "fuzz/FuzzInput.h"
#include "platform/json/Json.h"

using namespace tarvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream input{std::string(fuzz::text(data, size))};
    MCPBridge::loop(
        input,
        [](const std::string& answer) {
            fuzz::require(answer.find('\n') == std::string::npos);
            fuzz::require(json::parse(answer).is_object());
            return true;
        },
        "unreachable://127.0.0.1/mcp");
    return 0;
}
