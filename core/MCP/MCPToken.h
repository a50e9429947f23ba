#pragma once

#include <optional>
#include <string>

#include "platform/system/Files.h"

namespace tarvi::MCPToken {

// Where the MCP host keeps its access token, readable by the user only:
// $XDG_RUNTIME_DIR/tarvi/mcp-token when that variable is set, else ~/.config/tarvi/mcp-token.
Path file();

// The token in the file, without trailing white space; nothing when the file cannot be read or
// holds no token.
std::optional<std::string> read();

}  // namespace tarvi::MCPToken
