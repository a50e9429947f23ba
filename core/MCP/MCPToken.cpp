/*
 * Makes the access token, stores it and reads it back. read looks only in the place file names,
 * while write takes its path from the caller, so a token is found again only when it was written
 * to file() under the same environment.
 */
#include "core/MCP/MCPToken.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/system/HomeFolder.h"
#include "platform/system/UserError.h"

namespace tarvi::MCPToken {

Path file() {
    // A variable that is set but empty counts as unset; it would otherwise give a relative path.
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
    // Drops the newline that write adds, which would otherwise spoil an exact comparison.
    const auto end = token.find_last_not_of(" \t\r\n");
    if (end == std::string::npos) return std::nullopt;
    token.erase(end + 1);
    return token;
}

std::string fresh() {
    std::array<std::uint8_t, 32> bytes{};
    std::size_t filled = 0;
    // getrandom may give fewer bytes than asked or be interrupted by a signal, so it is called
    // until the array is full.
    while (filled < bytes.size()) {
        const auto got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw FileError("/dev/urandom", "read", errno);
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const auto byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

void write(const Path& file, const std::string& token) {
    const auto folder = file.parent_path();
    Files::makeFolders(folder);
    std::error_code error;
    // The folder is closed to others before the token is written into it.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    if (error) throw FileError(folder.string(), "made private", error.value());
    Files::writeAtomically(file, token + "\n", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace tarvi::MCPToken
