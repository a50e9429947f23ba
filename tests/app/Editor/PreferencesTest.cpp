/*
 * Exercises Preferences over a Defaults kept in a JSON file in a temporary folder. A value set is
 * read back from memory at once, and it is in the file after flush() or once the Preferences
 * object has gone. Tests that check the file therefore flush or close the object's scope first.
 */
#include <gtest/gtest.h>


#include "app/Editor/Preferences.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(Preferences, ServesFromMemoryAndTellsChangedKeysOnly) {
    TemporaryFolder folder;
    Defaults defaults(folder.path() / "defaults.json");
    defaults.set("skimming", false);
    Preferences preferences(defaults);
    std::vector<QString> told;
    QObject::connect(&preferences, &Preferences::changed, [&](const QString& key) { told.push_back(key); });

    EXPECT_EQ(preferences.boolean("skimming"), false);
    EXPECT_EQ(preferences.number("skimming"), std::nullopt);
    // Setting the value already held signals nothing, and neither does removing a key that was
    // never there, so only "snapping" and "zoom" are told.
    preferences.set("skimming", false);
    preferences.set("snapping", true);
    preferences.set("zoom", 1.5);
    preferences.remove("nothing");
    EXPECT_EQ(told, (std::vector<QString>{"snapping", "zoom"}));
    EXPECT_EQ(preferences.number("zoom"), 1.5);
}

TEST(Preferences, WritesMergeIntoTheFileAsItIsThen) {
    TemporaryFolder folder;
    Defaults defaults(folder.path() / "defaults.json");
    defaults.set("language", "en");
    Preferences preferences(defaults);
    // The command line writes meanwhile.
    defaults.set("captionFonts", "Sans");
    // The Preferences object was made while the language was "en". Its flush must write just the
    // keys changed through it, or that older value would overwrite "fi" here.
    defaults.set("language", "fi");
    preferences.set("snapping", false);
    preferences.setStringMap("keys", {{"play", "k"}});
    preferences.flush();
    EXPECT_EQ(defaults.string("captionFonts"), "Sans");
    EXPECT_EQ(defaults.string("language"), "fi");
    EXPECT_EQ(defaults.boolean("snapping"), false);
    EXPECT_EQ(defaults.jsonText("keys"), R"({"play":"k"})");

    preferences.remove("snapping");
    preferences.flush();
    EXPECT_EQ(defaults.boolean("snapping"), std::nullopt);
}

TEST(Preferences, ManyChangesEndWithTheLastValue) {
    TemporaryFolder folder;
    Defaults defaults(folder.path() / "defaults.json");
    {
        Preferences preferences(defaults);
        // The last step sets 200 / 200.0, exactly 1.0. No flush follows: the end of the scope
        // alone must bring the final value to the file.
        for (int i = 0; i <= 200; ++i) preferences.set("previewVolume", i / 200.0);
    }
    EXPECT_EQ(defaults.number("previewVolume"), 1.0);
}

}  // namespace
}  // namespace tarvi
