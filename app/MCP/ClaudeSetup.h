#pragma once

#include <string>

#include "platform/system/Files.h"

namespace tarvi::ClaudeSetup {

// Whether Claude Desktop's config starts this program as its "tarvi" MCP server.
struct State {
    enum class Kind {
        other,        // the entry starts another program, whose path is in command
        thisProgram,  // the entry's command is exactly this program's path
        missing,      // no file, an unreadable file, or no entry of the right shape
    };
    Kind kind = Kind::missing;
    std::string command;
    bool operator==(const State&) const = default;
};

// ~/.config/Claude/claude_desktop_config.json.
Path configFile();

// This program's executable path; the first command-line argument when it cannot be found.
std::string command();

// Never fails: every problem reads as missing.
State desktop();

// Writes the entry that starts this program with "--mcp", keeping every other key and server, a
// backup of the old file beside it (".backup" appended) and the old file's permissions. A config
// that is not a JSON object is backed up the same way and left as it is. Throws UserError (the
// file system's, or "Claude Desktop's config could not be read, so it was left as it is.").
void addToDesktop();

}  // namespace tarvi::ClaudeSetup
