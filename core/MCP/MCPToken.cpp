#include "core/MCP/MCPToken.h"

#include <cstdlib>

#include "platform/system/HomeFolder.h"
#include "platform/system/UserError.h"

namespace tarvi::MCPToken {

Path file() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        return Path(runtime) / "tarvi" / "mcp-token";
    return homeFolder() / ".config" / "tarvi" / "mcp-token";
}

std::optional<std::string> read() {
    std::string token;
    try {
        token = Files::readText(file());
    } catch (const FileError&) {
        return std::nullopt;
    }
    const auto end = token.find_last_not_of(" \t\r\n");
    if (end == std::string::npos) return std::nullopt;
    token.erase(end + 1);
    return token;
}

}  // namespace tarvi::MCPToken
