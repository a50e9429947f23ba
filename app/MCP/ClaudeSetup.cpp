/*
 * Reads and edits the JSON config in which Claude Desktop lists its MCP servers. Both directions
 * meet in command(): addToDesktop() writes its result into the entry, and desktop() compares the
 * entry found there with a fresh result, so a change to how the path is worked out makes entries
 * written earlier read as another program's. Nothing is cached; each call reads the file again.
 */
#include "app/MCP/ClaudeSetup.h"

#include <system_error>

#include "app/App/Arguments.h"
#include "platform/json/Json.h"
#include "platform/system/HomeFolder.h"

namespace tarvi::ClaudeSetup {

namespace {

constexpr const char* serverName = "tarvi";

json::Value entry() { return json::Value{{"command", command()}, {"args", json::Value::array({"--mcp"})}}; }

}  // namespace

Path configFile() { return homeFolder() / ".config" / "Claude" / "claude_desktop_config.json"; }

std::string command() {
    // The error-code overload keeps a failed lookup from throwing, so the first argument can stand
    // in; with no arguments either, the result is an empty string.
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && !executable.empty()) return executable.string();
    const auto& arguments = Arguments::process();
    return arguments.empty() ? std::string() : arguments.front();
}

State desktop() {
    try {
        const auto config = json::parse(Files::read(configFile()));
        const auto servers = config.find("mcpServers");
        if (!config.is_object() || servers == config.end() || !servers->is_object()) return {};
        const auto ours = servers->find(serverName);
        if (ours == servers->end() || !ours->is_object()) return {};
        const auto path = ours->find("command");
        if (path == ours->end() || !path->is_string()) return {};
        const auto text = path->get<std::string>();
        // An exact comparison of text: an entry that names this program through a symbolic link
        // counts as other, since command() gives the link's target.
        return text == command() ? State{State::Kind::thisProgram, {}} : State{State::Kind::other, text};
    } catch (const UserError&) {
        return {};
    }
}

void addToDesktop() {
    const Path file = configFile();
    json::Value config = json::Value::object();
    std::optional<std::filesystem::perms> mode;
    std::optional<Bytes> old;
    try {
        old = Files::read(file);
    } catch (const FileError&) {
        // Usually there is no config yet: a new one is written.
    }
    if (old) {
        // The old file is kept beside the new one, and beside an unreadable one that stays as it is.
        Path backup = file;
        backup += ".backup";
        std::error_code ignored;
        // copy_file without options fails when its target exists, so an earlier backup has to go
        // first. A failed removal needs no check of its own, because the copy then reports it.
        std::filesystem::remove(backup, ignored);
        std::error_code error;
        std::filesystem::copy_file(file, backup, error);
        if (error) throw FileError(backup.string(), "written", error.value());
        const std::optional<json::Value> read =
            json::parseIfValid(std::string_view(reinterpret_cast<const char*>(old->data()), old->size()));
        if (!read || !read->is_object())
            throw UserError("Claude Desktop's config could not be read, so it was left as it is.");
        config = *read;
        mode = std::filesystem::status(file, ignored).permissions();
        if (ignored) mode.reset();
    }
    // Servers already listed are carried over, and only this program's own key is replaced. A
    // "mcpServers" that is absent or not an object starts again as an empty one.
    auto servers = config.contains("mcpServers") && config["mcpServers"].is_object() ? config["mcpServers"]
                                                                                       : json::Value::object();
    servers[serverName] = entry();
    config["mcpServers"] = std::move(servers);
    Files::makeFolders(file.parent_path());
    Files::writeAtomically(file, json::dump(config, json::Style::pretty), mode);
}

}  // namespace tarvi::ClaudeSetup
