/*
 * Runs the MCP pane against a real MCPHost and Claude Desktop's config file, and checks the pane,
 * the host and the preferences together. Choices in the pickers change the host's permissions,
 * from which the shown preset follows. The switch opens and closes the port, and the install item
 * writes the config and turns the switch on. The helpers search the pane held in `made`, so each
 * test calls pane() before using them. Tests that need an existing config write it before that
 * call.
 */
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <memory>

#include "app/MCP/ClaudeSetup.h"
#include "app/Settings/MCPPane.h"
#include "app/Settings/SettingsFixture.h"
#include "app/Settings/Switch.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

class MCPPaneTest : public SettingsFixture {
protected:
    // Makes a new pane for the given host and drops the one made before.
    MCPPane& pane(MCPHost& on) {
        made = std::make_unique<MCPPane>(preferences, on);
        made->show();
        return *made;
    }
    MCPPane& pane() { return pane(host); }

    QComboBox* picker(const QString& title) {
        for (QLabel* label : made->findChildren<QLabel*>())
            if (label->text() == title && label->objectName() == "formRowLabel")
                return label->parentWidget()->findChild<QComboBox*>();
        return nullptr;
    }
    // Gives the entries in the order shown, so a test can compare order as well as content.
    static std::vector<QString> items(const QComboBox& box) {
        std::vector<QString> out;
        for (int index = 0; index < box.count(); ++index) out.push_back(box.itemText(index));
        return out;
    }
    // Picks an item as a user would. Setting the index from code would not send activated(), so
    // the signal is sent here, and a missing row or item fails the test first.
    void choose(const QString& title, const QString& item) {
        QComboBox* box = picker(title);
        ASSERT_NE(box, nullptr) << title.toStdString();
        const int index = box->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        box->activated(index);
    }
    Switch* connectSwitch() { return find<Switch>(*made, "Let Claude Connect"); }
    // Looked up at each call, because the item's text changes once the config names a program.
    QAction* installItem() { return find<QPushButton>(*made, "Install…")->menu()->actions().at(0); }
    void writeConfig(const std::string& text) {
        // The folder may not exist yet, and the file cannot be written without it.
        Files::makeFolders(ClaudeSetup::configFile().parent_path());
        Files::writeAtomically(ClaudeSetup::configFile(), text);
    }

    std::unique_ptr<MCPPane> made;
};

TEST_F(MCPPaneTest, AFirstStartShowsTheRecommendedPermissions) {
    pane();
    EXPECT_FALSE(connectSwitch()->isChecked());
    EXPECT_TRUE(connectSwitch()->parentWidget()->toolTip().endsWith("Only this computer can connect, on port 17172."));
    EXPECT_TRUE(shows(*made, "Not set up"));
    EXPECT_EQ(installItem()->text(), "Claude Desktop");
    EXPECT_EQ(picker("Preset")->currentText(), "Recommended");
    EXPECT_EQ(items(*picker("Preset")),
              (std::vector<QString>{"Recommended", "Ask Before Changes", "Read Only", "Allow All"}));
    // Walks through the host's own list of tools, so a new one must get a row. Of all the tools
    // only write_playbook starts on "Ask".
    for (const MCPTool& tool : MCPTool::all()) {
        const QString title = QString::fromStdString(tool.title());
        ASSERT_NE(picker(title), nullptr) << tool.name;
        EXPECT_EQ(picker(title)->currentText(), tool.name == "write_playbook" ? "Ask" : "Allow") << tool.name;
    }
    for (const char* heading : {"Read", "Change Clips", "Change Videos", "Library"}) EXPECT_TRUE(shows(*made, heading));
    // The tests run from the build folder, where no installation puts the program.
    EXPECT_TRUE(shows(*made, "This copy is not installed: Claude would start it from where it is now."));
}

TEST_F(MCPPaneTest, ThePresetFollowsTheTable) {
    pane();
    struct Step {
        const char* row;
        const char* choice;
        const char* preset;
    };
    // Each step builds on the one before. After "Allow All", setting Write Playbook to "Ask"
    // leaves the table equal to Recommended, so that name returns without being chosen.
    for (const auto& [row, choice, preset] : std::vector<Step>{
             {"Set Cuts", "Ask", "Custom"},
             {"Set Cuts", "Allow", "Recommended"},
             {"Preset", "Read Only", "Read Only"},
             {"Preset", "Allow All", "Allow All"},
             {"Write Playbook", "Ask", "Recommended"},
             {"Read Clips", "Off", "Custom"},
             {"Preset", "Custom", "Custom"},
         }) {
        SCOPED_TRACE(std::string(row) + " → " + choice);
        choose(row, choice);
        EXPECT_EQ(picker("Preset")->currentText(), preset);
        // "Custom" is offered only while the table matches no preset. The last step can choose it
        // just because Read Clips was set to "Off" before, and choosing it keeps the preset at
        // "Custom".
        EXPECT_EQ(picker("Preset")->findText("Custom") >= 0, std::string(preset) == "Custom");
        EXPECT_EQ(host.permissions().preset() == std::nullopt, std::string(preset) == "Custom");
    }
    choose("Preset", "Read Only");
    // Choosing a preset must also move the pickers of the single tools, not just the host's
    // permissions.
    EXPECT_EQ(picker("Set Cuts")->currentText(), "Off");
    EXPECT_EQ(picker("Write Playbook")->currentText(), "Off");
    EXPECT_EQ(picker("Read Clips")->currentText(), "Allow");
    // The host saved what the pane chose.
    EXPECT_EQ(MCPPermissions::decoded(*preferences.jsonText("mcpPermissions")), host.permissions());
}

TEST_F(MCPPaneTest, APortThatCannotBeOpenedIsShown) {
    QTcpServer taken;
    // Without a port given, the system picks a free one, which `taken` then holds so that the host
    // cannot open it.
    ASSERT_TRUE(taken.listen(QHostAddress(QHostAddress::LocalHost)));
    MCPHost busy(taken.serverPort(), folder.path() / "busy-token", clock, preferences, [] { return nullptr; });
    pane(busy);
    QTest::mouseClick(connectSwitch(), Qt::LeftButton);
    // The wish to connect is stored even though the port failed to open.
    EXPECT_EQ(preferences.boolean("mcp"), true);
    const QString said = QStringLiteral("Port %1 could not be opened. ").arg(taken.serverPort());
    bool shown = false;
    // Only the beginning is compared; what follows the port number is left open.
    for (const QString& text : shownTexts(*made)) shown = shown || text.startsWith(said);
    EXPECT_TRUE(shown);

    // Freed, the port opens at the next try and the warning goes.
    taken.close();
    // The switch is still on after the failure, so the first click turns it off and the second one
    // tries the port again.
    QTest::mouseClick(connectSwitch(), Qt::LeftButton);
    QTest::mouseClick(connectSwitch(), Qt::LeftButton);
    EXPECT_TRUE(busy.listening());
    for (const QString& text : shownTexts(*made)) EXPECT_FALSE(text.startsWith(said));
}

TEST_F(MCPPaneTest, SettingUpClaudeDesktopTurnsTheServerOn) {
    pane();
    installItem()->trigger();
    EXPECT_TRUE(shows(*made, "Claude Desktop is set up. Quit and open Claude Desktop again to connect."));
    EXPECT_TRUE(shows(*made, "Set up"));
    EXPECT_TRUE(connectSwitch()->isChecked());
    EXPECT_EQ(preferences.boolean("mcp"), true);
    // One click on the install item does three things: it writes the config, stores the setting
    // and opens the port.
    EXPECT_TRUE(host.listening());
    EXPECT_EQ(ClaudeSetup::desktop().kind, ClaudeSetup::State::Kind::thisProgram);
    EXPECT_EQ(installItem()->text(), "Claude Desktop, This Copy");

    // Turning the switch off closes the port and stores false, though Claude Desktop has been set
    // up.
    QTest::mouseClick(connectSwitch(), Qt::LeftButton);
    EXPECT_FALSE(host.listening());
    EXPECT_EQ(preferences.boolean("mcp"), false);
}

TEST_F(MCPPaneTest, AnotherProgramInTheConfigIsShownAndReplaced) {
    writeConfig(R"({"mcpServers":{"tarvi":{"command":"/opt/old/tarvi","args":["--mcp"]}}})");
    pane();
    ASSERT_TRUE(shows(*made, "Starts another copy"));
    // The row says only that another copy is started; the path to that program is in the tooltip.
    EXPECT_EQ(find<QLabel>(*made, "Starts another copy")->toolTip(), "/opt/old/tarvi");
    EXPECT_EQ(installItem()->text(), "Claude Desktop, This Copy");
    installItem()->trigger();
    EXPECT_TRUE(shows(*made, "Set up"));
    // The earlier config is kept beside the new one, character for character.
    EXPECT_EQ(Files::readText(Path(ClaudeSetup::configFile().string() + ".backup")),
              R"({"mcpServers":{"tarvi":{"command":"/opt/old/tarvi","args":["--mcp"]}}})");

    // A change made while the pane was away shows when it comes back.
    made->hide();
    writeConfig("{}");
    made->show();
    EXPECT_TRUE(shows(*made, "Not set up"));
}

TEST_F(MCPPaneTest, AnUnreadableConfigIsLeftAsItIs) {
    // Not valid JSON, so the pane cannot add its entry without losing what the user has there.
    writeConfig("{broken");
    pane();
    installItem()->trigger();
    EXPECT_TRUE(shows(*made, "Claude Desktop's config could not be read, so it was left as it is."));
    EXPECT_EQ(Files::readText(ClaudeSetup::configFile()), "{broken");
    // A failed setup must not turn the server on, so both the switch and the port stay as they
    // were.
    EXPECT_FALSE(connectSwitch()->isChecked());
    EXPECT_FALSE(host.listening());
}

}  // namespace
}  // namespace tarvi
