/*
 * Builds the context menu for a clip and checks its entries, then triggers some and looks at the
 * project, the clipboard and the toast. What the menu acts on depends on the picks: on a picked
 * clip it takes all the picks, on another clip that clip alone. Picks are therefore set before a
 * menu is built.
 */
#include <gtest/gtest.h>

#include "app/Support/EditorHarness.h"
#include "app/Window/Browser/BrowserTesting.h"
#include "app/Window/Browser/ClipMenu.h"

namespace tarvi {
namespace {

class ClipMenuTest : public testing::Test {
protected:
    // Looked up afresh on each call, so a check after an edit sees the edited clip.
    const Clip& clip(int index) const { return editor.project().clips.at(static_cast<std::size_t>(index)); }
    // Builds a new menu each time, so the texts reflect the project and picks of that moment.
    // Disabled entries get a suffix, which lets one list check order, wording and state together.
    QStringList items(const Clip& on) {
        ClipMenu menu(editor, on);
        QStringList found;
        for (const QAction* action : menu.actions())
            if (!action->isSeparator()) found << action->text() + (action->isEnabled() ? "" : " (off)");
        return found;
    }
    // Returns null when no entry has exactly this text. The tests use the result unchecked, so the
    // text must match to the letter, counts included.
    QAction* item(ClipMenu& menu, const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text) return action;
        return nullptr;
    }

    EditorHarness harness{BrowserTesting::oneSource(4)};
    Editor& editor = *harness.editor;
};

TEST_F(ClipMenuTest, OnOneOfSeveralPicksItCountsThemAndOffersNoRename) {
    editor.setPickedClips({clip(2).id, clip(0).id});
    EXPECT_EQ(items(clip(0)), (QStringList{"Add 2 Clips to End", "New Video from 2 Clips", "Favourite", "Reject",
                                           "Clear Rating (off)", "Transcribe on This Computer", "Transcribe with Scribe…",
                                           "Describe 2 Clips…", "Copy Prompt for “Describe 2 Clips”", "Copy ID"}));
    // On a clip that is not picked it acts on that clip alone.
    EXPECT_EQ(items(clip(1)).mid(0, 3), (QStringList{"Add to End", "New Video from Clip", "Rename Clip…"}));
}

TEST_F(ClipMenuTest, ASingleClipOffersToDescribeItsUndescribedNeighbours) {
    EXPECT_TRUE(items(clip(0)).contains("Describe Every Clip Not Yet Described…"));
    editor.edit("Describe", [](Project& project) {
        // Starts at 1: the clip under the menu stays undescribed itself, yet the entry goes,
        // because it depends on the other clips.
        for (std::size_t i = 1; i < project.clips.size(); ++i) project.clips[i].summary = Clip::Summary{.title = "Said"};
    });
    EXPECT_FALSE(items(clip(0)).contains("Describe Every Clip Not Yet Described…"));
}

TEST_F(ClipMenuTest, ClearRatingNeedsARatingAndCopiesGoInPickOrder) {
    editor.setPickedClips({clip(3).id, clip(0).id, clip(2).id});
    ClipMenu menu(editor, clip(0));
    EXPECT_FALSE(item(menu, "Clear Rating")->isEnabled());
    item(menu, "Favourite")->trigger();
    // Picked, though the menu was opened on clip 0; clip 1 was not picked and must stay unrated.
    EXPECT_EQ(clip(3).rating, 1);
    EXPECT_EQ(clip(1).rating, std::nullopt);
    EXPECT_TRUE(items(clip(0)).contains("Clear Rating"));

    item(menu, "Copy ID")->trigger();
    EXPECT_EQ(harness.ui.clipboard.back(), QStringLiteral("C04, C01, C03"));
    item(menu, "Copy Prompt for “Describe 3 Clips”")->trigger();
    EXPECT_TRUE(harness.ui.clipboard.back().contains(QStringLiteral("C04, C01, C03")));
    // The toast names the action without the count that the menu entry carries.
    EXPECT_EQ(editor.toast(), QStringLiteral("Copied the prompt for “Describe Clips”"));
}

TEST_F(ClipMenuTest, AddingOneClipHoldsItFirst) {
    editor.setPickedClips({clip(2).id, clip(3).id});
    ClipMenu menu(editor, clip(0));
    item(menu, "Add to End")->trigger();
    EXPECT_EQ(editor.heldClip(), clip(0).id);
    ASSERT_NE(editor.video(), nullptr);
    // Exactly one cut: clips 2 and 3 were picked, but the menu was opened on clip 0, which is not
    // among them.
    ASSERT_EQ(editor.video()->cuts.size(), 1u);
    EXPECT_EQ(editor.video()->cuts[0].start, clip(0).start);
}

}  // namespace
}  // namespace tarvi
