/*
 * Checks how the program enters itself as an MCP server in Claude Desktop's config file, and how
 * it reads that entry back. Each test works in a temporary home folder, writes a config or leaves
 * it out, calls addToDesktop or desktop, and compares the resulting JSON, the backup and the
 * reported state. The thread through the tests is that nothing else in the user's file may be
 * lost.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/MCP/ClaudeSetup.h"
#include "platform/json/Json.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

class ClaudeSetupTest : public testing::Test {
protected:
    TemporaryFolder home;
    // Members are initialized in the order declared, so home must stay above the members that use
    // its path. HOME then points there before any test body asks for the config.
    ScopedEnvironment homeVariable{"HOME", home.path().string()};
    Path config = home.path() / ".config" / "Claude" / "claude_desktop_config.json";
    Path backup = home.path() / ".config" / "Claude" / "claude_desktop_config.json.backup";

    // The folder has to be made first, as the temporary home starts without it.
    void writeConfig(const std::string& text) {
        Files::makeFolders(config.parent_path());
        Files::writeAtomically(config, text);
    }
    json::Value entry() const {
        return json::Value{{"command", ClaudeSetup::command()}, {"args", json::Value::array({"--mcp"})}};
    }
};

TEST_F(ClaudeSetupTest, ANewConfigHoldsOnlyTheEntry) {
    EXPECT_EQ(ClaudeSetup::configFile(), config);
    EXPECT_EQ(ClaudeSetup::desktop().kind, ClaudeSetup::State::Kind::missing);
    ClaudeSetup::addToDesktop();
    EXPECT_EQ(json::parse(Files::read(config)), (json::Value{{"mcpServers", {{"tarvi", entry()}}}}));
    EXPECT_FALSE(Files::exists(backup));
    // The second part of the state is empty for this program's own entry; for another program it
    // holds that program's command.
    EXPECT_EQ(ClaudeSetup::desktop(), (ClaudeSetup::State{ClaudeSetup::State::Kind::thisProgram, {}}));
    // Paths are written with plain slashes.
    EXPECT_EQ(Files::readText(config).find("\\/"), std::string::npos);
}

TEST_F(ClaudeSetupTest, KeepsEverythingElseABackupAndThePermissions) {
    // The old tarvi entry has an env that the new one lacks: comparing with entry() below shows
    // that it is replaced whole, not merged.
    const std::string old = R"({"theme":"dark","mcpServers":{"other":{"command":"/bin/x"},"tarvi":{"command":"/old","env":{}}}})";
    writeConfig(old);
    // Owner only, so a rewrite that fell back to wider default permissions would show.
    std::filesystem::permissions(config, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // An earlier backup must give way to the config as it was just before this change.
    Files::writeAtomically(backup, std::string_view("older backup"));
    ClaudeSetup::addToDesktop();
    const auto written = json::parse(Files::read(config));
    EXPECT_EQ(written["theme"], "dark");
    EXPECT_EQ(written["mcpServers"]["other"], json::parse(R"({"command":"/bin/x"})"));
    EXPECT_EQ(written["mcpServers"]["tarvi"], entry());
    EXPECT_EQ(Files::readText(backup), old);
    EXPECT_EQ(std::filesystem::status(config).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ClaudeSetupTest, ServersOfTheWrongTypeAreReplaced) {
    // An array cannot hold named servers, so its content is dropped and an object takes its place.
    writeConfig(R"({"mcpServers":[1,2]})");
    ClaudeSetup::addToDesktop();
    EXPECT_EQ(json::parse(Files::read(config))["mcpServers"], (json::Value{{"tarvi", entry()}}));
}

TEST_F(ClaudeSetupTest, AConfigThatIsNoObjectIsLeftAloneWithABackup) {
    // One text is not JSON and the other is JSON but no object. The second round also finds the
    // first one's backup and must replace it.
    for (const auto* text : {"{broken", "[1]"}) {
        SCOPED_TRACE(text);
        writeConfig(text);
        // Stays as it is when nothing is thrown, so the comparison below fails then as well.
        std::string said = "no failure";
        try {
            ClaudeSetup::addToDesktop();
        } catch (const UserError& error) {
            said = error.what();
        }
        EXPECT_EQ(said, "Claude Desktop's config could not be read, so it was left as it is.");
        EXPECT_EQ(Files::readText(config), text);
        EXPECT_EQ(Files::readText(backup), text);
        EXPECT_EQ(ClaudeSetup::desktop().kind, ClaudeSetup::State::Kind::missing);
    }
}

TEST_F(ClaudeSetupTest, DesktopStates) {
    using Kind = ClaudeSetup::State::Kind;
    struct Case {
        std::string config;
        ClaudeSetup::State state;
    };
    // An entry counts only if it is an object whose command is a string: a command of 7, a bare
    // string and no entry at all are reported as missing.
    for (const auto& [text, state] : std::vector<Case>{
             {R"({"mcpServers":{"tarvi":{"command":7}}})", {Kind::missing, {}}},
             {R"({"mcpServers":{"tarvi":"/x"}})", {Kind::missing, {}}},
             {R"({"mcpServers":{}})", {Kind::missing, {}}},
             {R"({"mcpServers":{"tarvi":{"command":"/other/tarvi"}}})", {Kind::other, "/other/tarvi"}},
         }) {
        SCOPED_TRACE(text);
        writeConfig(text);
        EXPECT_EQ(ClaudeSetup::desktop(), state);
    }
}

}  // namespace
}  // namespace tarvi
