/*
 * Checks that model ids are trimmed, that blank or non-text ones fall back to the defaults, and
 * that language names are looked up by exact code.
 */
#include <gtest/gtest.h>

#include "app/Settings/Settings.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

TEST(Settings, ModelIdsAreTrimmedAndFallBackWhenBlank) {
    TemporaryFolder folder;
    Defaults defaults(folder.path() / "defaults.json");
    EXPECT_EQ(Settings::model(Ask::Model::cheap, defaults), "anthropic/claude-haiku-5.5");
    EXPECT_EQ(Settings::model(Ask::Model::strong, defaults), "anthropic/claude-sonnet-5.5");
    EXPECT_EQ(Settings::transcriptionModel(defaults), "elevenlabs/scribe-v2");

    // Nothing but spaces, a tab and a no-break space, so blankness has to cover more than ASCII;
    // the em space before vendor/light is trimmed likewise.
    defaults.set("judgementModel", " \t\u00A0 ");
    defaults.set("transcriptionModel", "");
    defaults.set("lightModel", "\u2003vendor/light \t");
    EXPECT_EQ(Settings::model(Ask::Model::strong, defaults), "anthropic/claude-sonnet-5.5");
    EXPECT_EQ(Settings::transcriptionModel(defaults), "elevenlabs/scribe-v2");
    EXPECT_EQ(Settings::model(Ask::Model::cheap, defaults), "vendor/light");

    // A value that is not text falls back as a blank one does.
    defaults.set("judgementModel", true);
    EXPECT_EQ(Settings::model(Ask::Model::strong, defaults), "anthropic/claude-sonnet-5.5");
}

TEST(Settings, LanguageNamesByExactCode) {
    EXPECT_EQ(Settings::languages.front().code, "th");
    EXPECT_EQ(Settings::languageName("ko"), "Korean");
    // An unknown code comes back as its own name, and case matters, so EN is unknown.
    EXPECT_EQ(Settings::languageName("fr"), "fr");
    EXPECT_EQ(Settings::languageName("EN"), "EN");
}

}  // namespace
}  // namespace tarvi
