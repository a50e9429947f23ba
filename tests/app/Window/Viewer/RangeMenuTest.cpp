/*
 * Checks which items the range menu offers, how they are worded and what they do. A menu is built
 * from the editor's state at that moment, so the tests first hold a clip, set a range or seek,
 * then construct the menu and compare its texts in order. Separators are turned into a dash so
 * that the whole menu compares as one list.
 */
#include <gtest/gtest.h>

#include "app/Editor/Keys.h"
#include "app/Support/EditorHarness.h"
#include "app/Window/Viewer/RangeMenu.h"

namespace tarvi {
namespace {

// The first video, "Trip", is one cut of 4,000 s; the first clip is held.
Project tripProject() {
    Project project = smallProject();
    // Longer than the 4,000 s cut taken from it, which in turn is long enough to seek past an
    // hour.
    project.sources[0].length = 5000;
    project.videos[0].title = "Trip";
    project.videos[0].cuts = {Cut{.source = project.sources[0].id, .start = 0, .end = 4000}};
    return project;
}

QStringList textsOf(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) texts << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return texts;
}

class RangeMenuTest : public ::testing::Test {
protected:
    // Lets the harness finish its pending loads before a test seeks, then marks no file as
    // missing.
    RangeMenuTest() {
        harness.finishAll();
        EditorHarness::settle();
        editor.setMissing({});
    }
    // Puts the shared key bindings back, since the item texts contain the keys.
    ~RangeMenuTest() override { Keys::shared().setBindings({}); }

    EditorHarness harness{tripProject()};
    Editor& editor = *harness.editor;
};

TEST_F(RangeMenuTest, NothingOfferedIsOneLineOfText) {
    const RangeMenu menu(editor);
    EXPECT_EQ(textsOf(menu), QStringList{"Pick a clip, or drag across the strip to pick a range"});
    EXPECT_FALSE(menu.actions().front()->isEnabled());
}

TEST_F(RangeMenuTest, ItemsFollowTheOpenVideoAndTheRange) {
    editor.hold(editor.project().clips[0].id);
    // 3725 s is 1 h, 2 min and 5 s. The 65.9 s further down is cut to 1:05, not rounded up to
    // 1:06.
    editor.playback().seek(3725);
    EXPECT_EQ(textsOf(RangeMenu(editor)), (QStringList{"Add to End of “Trip” (E)", "Insert at 1:02:05 in “Trip” (W)",
                                                        "New Video from Clip"}));
    // The clip is still held, but the range now takes its place: the new video is made from the
    // range, and an item to clear it appears.
    editor.setRange(TimeRange{1, 2});
    editor.playback().seek(65.9);
    EXPECT_EQ(textsOf(RangeMenu(editor)), (QStringList{"Add to End of “Trip” (E)", "Insert at 1:05 in “Trip” (W)",
                                                        "New Video from Range", "—", "Clear Range"}));
    // Adding and inserting need an open video, so both items go; the range can still become a new
    // video.
    editor.setOpenVideo(std::nullopt);
    EXPECT_EQ(textsOf(RangeMenu(editor)), (QStringList{"New Video from Range", "—", "Clear Range"}));
}

TEST_F(RangeMenuTest, ItemsCallTheEditor) {
    editor.hold(editor.project().clips[0].id);
    editor.setRange(TimeRange{1, 3});
    const RangeMenu menu(editor);
    // Items are reached by position: the first adds to the one-cut video, making two cuts, and the
    // last clears the range. Adding comes first, while the range is still set.
    menu.actions()[0]->trigger();
    EXPECT_EQ(editor.video()->cuts.size(), 2u);
    menu.actions().back()->trigger();
    EXPECT_EQ(editor.range(), std::nullopt);
}

TEST_F(RangeMenuTest, KeysFollowTheBindings) {
    editor.hold(editor.project().clips[0].id);
    Keys::shared().setBindings({{"addToEnd", "space"}, {"insert", "delete"}});
    // The key set as "delete" is displayed as Backspace. Nothing has been sought, so the insert
    // time is 0:00.
    const QStringList texts = textsOf(RangeMenu(editor));
    EXPECT_EQ(texts[0], "Add to End of “Trip” (Space)");
    EXPECT_EQ(texts[1], "Insert at 0:00 in “Trip” (Backspace)");
}

}  // namespace
}  // namespace tarvi
