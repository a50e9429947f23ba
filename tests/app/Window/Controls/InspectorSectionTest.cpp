/*
 * Checks foldable sections that share one store of fold states, keyed by title, so that a click in
 * one window folds or opens the same title in the others. Clicks go through real mouse events on
 * the header, and the result is read from the sections and from the defaults beneath the
 * preferences. A counter in the content builder shows when content is made anew.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <memory>

#include "app/Editor/Preferences.h"
#include "app/Window/Controls/InspectorSection.h"
#include "platform/system/Defaults.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

// Sections in several windows over one store of fold states kept in a private defaults file.
class InspectorSectionTest : public testing::Test {
protected:
    // The builder counts its calls into the fixture and hands over a fresh label each time, so a
    // section must not outlive the fixture.
    std::unique_ptr<InspectorSection> section(const QString& title, bool startsFolded = false) {
        return std::make_unique<InspectorSection>(title, startsFolded, [this] {
            ++built;
            return std::make_unique<QLabel>(QStringLiteral("content"));
        }, folds);
    }

    void clickHeader(InspectorSection& section) { QTest::mouseClick(section.header(), Qt::LeftButton); }

    // Each of the next four members is built from the one before it, so their order must stay.
    TemporaryFolder folder;
    Defaults defaults{folder.path() / "defaults.json"};
    Preferences preferences{defaults};
    FoldStates folds{FoldStates::storeIn(preferences)};
    int built = 0;
};

TEST_F(InspectorSectionTest, FoldingATitleStoresItAndFoldsEverySectionOfThatTitle) {
    auto clip = section("Clip");
    auto otherClip = section("Clip");
    auto sound = section("Sound");
    clip->show();
    otherClip->show();  // each a window of its own
    ASSERT_NE(clip->content(), nullptr);

    clickHeader(*clip);
    // Flushed first, because the next check reads the defaults directly and not through the
    // preferences.
    preferences.flush();
    EXPECT_EQ(defaults.boolean("folded.Clip"), true);
    EXPECT_TRUE(clip->folded());
    EXPECT_TRUE(otherClip->folded());
    EXPECT_EQ(clip->content(), nullptr);
    EXPECT_EQ(otherClip->content(), nullptr);
    EXPECT_FALSE(sound->folded());
    // A title never clicked has no stored value at all, which differs from a stored false.
    EXPECT_FALSE(defaults.boolean("folded.Sound").has_value());

    clickHeader(*otherClip);
    preferences.flush();
    // Opening again stores false and keeps the key, so the state still wins over a caller that
    // starts folded.
    EXPECT_EQ(defaults.boolean("folded.Clip"), false);
    EXPECT_FALSE(clip->folded());
    EXPECT_NE(clip->content(), nullptr);
}

TEST_F(InspectorSectionTest, TheStoredStateWinsOverTheCallersUntilItIsRemoved) {
    preferences.set("folded.Look of “Intro”", true);
    EXPECT_TRUE(section("Look of “Intro”")->folded());
    EXPECT_FALSE(section("Look of “Outro”")->folded()) << "another title keeps its own state";

    preferences.set("folded.Clip", false);
    EXPECT_FALSE(section("Clip", true)->folded());
    preferences.remove("folded.Clip");
    EXPECT_TRUE(section("Clip", true)->folded());
    EXPECT_FALSE(section("Clip", false)->folded());
}

TEST_F(InspectorSectionTest, AFoldedSectionBuildsNoContentAndReopensWithFreshContent) {
    auto clip = section("Clip", true);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(clip->content(), nullptr);
    clickHeader(*clip);
    ASSERT_EQ(built, 1);
    static_cast<QLabel*>(clip->content())->setText("changed inside");
    clickHeader(*clip);
    clickHeader(*clip);
    // One build for the first opening and one for the reopening; the folding between them builds
    // nothing.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(static_cast<QLabel*>(clip->content())->text(), "content");
}

TEST_F(InspectorSectionTest, AStateThatCannotBeStoredStillFolds) {
    // The defaults file cannot be written where a plain file stands in for its folder.
    Files::writeAtomically(folder.path() / "blocked", std::string_view("x"));
    Defaults blocked(folder.path() / "blocked" / "defaults.json");
    Preferences blockedPreferences(blocked);
    FoldStates unstored(FoldStates::storeIn(blockedPreferences));
    InspectorSection clip("Clip", false, {}, unstored);
    clickHeader(clip);
    EXPECT_TRUE(clip.folded());
}

}  // namespace
}  // namespace tarvi
