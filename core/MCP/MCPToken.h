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

// A fresh token: 32 random bytes as 64 hexadecimal digits. Throws FileError.
std::string fresh();

// Stores the token in the file, replacing the old one: the folder is made readable by the user
// only, the token goes to a temporary file created with mode 0600 and is renamed into place.
// Throws FileError.
void write(const Path& file, const std::string& token);

}  // namespace tarvi::MCPToken
