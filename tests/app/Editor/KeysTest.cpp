/*
 * Checks the table that ties keys to editor commands, how it is stored, and how key presses are
 * named and labelled. Keys works on a Preferences object, which in turn works on a Defaults file
 * in a temporary folder. Tests that change bindings do so in an inner block and then read the
 * table through a new Preferences, so they see what outlived the first one. Only differences from
 * the standard keys are stored.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "app/Editor/Keys.h"
#include "app/Editor/Preferences.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

class KeysTest : public testing::Test {
protected:
    TemporaryFolder folder;
    Defaults defaults{folder.path() / "defaults.json"};

    // The table as a fresh start of the program would load it.
    std::optional<std::string> stored() {
        Preferences preferences(defaults);
        return preferences.jsonText("keys");
    }
};

TEST_F(KeysTest, StandardTable) {
    Preferences preferences(defaults);
    Keys keys(preferences);
    EXPECT_EQ(keys.command("space"), Command::play);
    EXPECT_EQ(keys.command("delete"), Command::remove);
    EXPECT_EQ(keys.command("q"), std::nullopt);
    EXPECT_EQ(keys.key(Command::cutFace), "3");
}

TEST_F(KeysTest, BindingATakenKeySwapsTheTwoCommands) {
    {
        Preferences preferences(defaults);
        Keys keys(preferences);
        int told = 0;
        QObject::connect(&keys, &Keys::bindingsChanged, [&] { ++told; });
        // bind returns the command that lost the key. Play had space and stop had k, so play now
        // gets k.
        EXPECT_EQ(keys.bind(Command::stop, "space"), Command::play);
        EXPECT_EQ(keys.command("space"), Command::stop);
        EXPECT_EQ(keys.command("k"), Command::play);
        // At least one signal is required, not an exact number, as a swap changes two commands.
        EXPECT_GT(told, 0);
    }
    EXPECT_EQ(stored(), R"({"play":"k","stop":"space"})");
}

// The displaced command takes the key the binder has now, not its standard one, which another
// command may hold by then.
TEST_F(KeysTest, ASecondBindingHandsOnTheKeyInForce) {
    {
        Preferences preferences(defaults);
        Keys keys(preferences);
        EXPECT_EQ(keys.bind(Command::play, "k"), Command::stop);
        // Play now sits on k and stop on space. Backward loses j and receives k; handing it play's
        // standard space would take that key from stop.
        EXPECT_EQ(keys.bind(Command::play, "j"), Command::backward);
        EXPECT_EQ(keys.command("j"), Command::play);
        EXPECT_EQ(keys.command("k"), Command::backward);
        EXPECT_EQ(keys.command("space"), Command::stop);
    }
    EXPECT_EQ(stored(), R"({"backward":"k","play":"j","stop":"space"})");
}

TEST_F(KeysTest, BindingAFreeKeyDisplacesNobodyAndStandardKeysLeaveNoEntry) {
    {
        Preferences preferences(defaults);
        Keys keys(preferences);
        EXPECT_EQ(keys.bind(Command::hand, "q"), std::nullopt);
        EXPECT_EQ(keys.command("h"), std::nullopt);
        // Binding a command to the key it already has displaces nobody, not even itself.
        EXPECT_EQ(keys.bind(Command::play, "space"), std::nullopt);
        EXPECT_EQ(keys.bind(Command::hand, "h"), std::nullopt);
    }
    // Hand went to q and back to h, so its entry is removed again and an empty table remains.
    EXPECT_EQ(stored(), "{}");
}

TEST_F(KeysTest, LoadingKeepsStrangersAndRefusesNonTexts) {
    defaults.setJsonText("keys", R"({"play":"j","old":"x"})");
    {
        Preferences preferences(defaults);
        Keys keys(preferences);
        EXPECT_EQ(keys.command("j"), Command::play);  // earlier than backward, whose key is j too
        // A name that is no command here stays in the table and is not dropped on loading.
        EXPECT_EQ(keys.bindings().at("old"), "x");
    }
    defaults.setJsonText("keys", R"({"play":"j","stop":5})");
    Preferences preferences(defaults);
    // One value that is not text voids the whole table, the valid entry for play included.
    EXPECT_TRUE(Keys(preferences).bindings().empty());
}

TEST(CommandName, NamesKeysWithoutModifiers) {
    // Backspace and Delete share one name. Return, Tab, Escape, arrows and function keys have
    // none, so they cannot stand for a command. 0x00C4 is Ä, named in lower case like the other
    // letters.
    const std::pair<int, std::optional<std::string>> cases[] = {
        {Qt::Key_Space, "space"},  {Qt::Key_Backspace, "delete"}, {Qt::Key_Delete, "delete"},
        {Qt::Key_A, "a"},          {Qt::Key_Exclam, "!"},         {Qt::Key_3, "3"},
        {Qt::Key_Return, std::nullopt}, {Qt::Key_Enter, std::nullopt}, {Qt::Key_Tab, std::nullopt},
        {Qt::Key_Backtab, std::nullopt}, {Qt::Key_Escape, std::nullopt}, {Qt::Key_Left, std::nullopt},
        {Qt::Key_Up, std::nullopt}, {Qt::Key_F5, std::nullopt},  {0x00C4, "\u00E4"},
    };
    for (const auto& [key, name] : cases) EXPECT_EQ(Commands::name(key), name) << key;
    // Shift+A: the key is A whatever the modifiers; with Ctrl the event's text would be a control code.
    const QKeyEvent shifted(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    EXPECT_EQ(Commands::name(shifted), "a");
    const QKeyEvent control(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier, QString(QChar(0x18)));
    EXPECT_EQ(Commands::name(control), "x");
}

TEST(KeysLabel, OneTextForEveryView) {
    EXPECT_EQ(Keys::label("space"), "Space");
    // The name "delete" covers two keys, and the label shows Backspace.
    EXPECT_EQ(Keys::label("delete"), "Backspace");
    EXPECT_EQ(Keys::label("k"), "K");
    EXPECT_EQ(Keys::label("\u00E4"), "\u00C4");
}

}  // namespace
}  // namespace tarvi
