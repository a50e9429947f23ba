#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/Editor/Keys.h"
#include "app/Support/EditorHarness.h"
#include "app/Window/Controls/RowStill.h"
#include "app/Window/Viewer/PickedClips.h"

namespace tarvi {
namespace {

// Seven clips numbered 1 … 7 on the first source, 10 s each.
Project sevenClips() {
    Project project = smallProject();
    project.clips.clear();
    for (int i = 0; i < 7; ++i) {
        Clip clip;
        clip.number = i + 1;
        clip.source = project.sources[0].id;
        clip.start = 10.0 * i;
        clip.end = 10.0 * i + 10;
        project.clips.push_back(clip);
    }
    project.clips[2].number = 12;
    return project;
}

class PickedClipsTest : public ::testing::Test {
protected:
    ~PickedClipsTest() override { Keys::shared().setBindings({}); }

    std::vector<Clip> first(std::size_t count) const {
        const auto& clips = editor.project().clips;
        return {clips.begin(), clips.begin() + static_cast<std::ptrdiff_t>(count)};
    }
    int shownStills(const PickedClips& panel) const {
        int shown = 0;
        for (const RowStill* still : panel.findChildren<RowStill*>()) shown += still->isVisibleTo(&panel) ? 1 : 0;
        return shown;
    }
    QLabel* labelWith(const PickedClips& panel, const QString& text) const {
        for (QLabel* label : panel.findChildren<QLabel*>())
            if (label->text() == text && label->isVisibleTo(&panel)) return label;
        return nullptr;
    }
    QPushButton* button(const PickedClips& panel, const QString& text) const {
        for (QPushButton* each : panel.findChildren<QPushButton*>())
            if (each->text() == text || each->toolTip() == text) return each;
        return nullptr;
    }

    EditorHarness harness{sevenClips()};
    Editor& editor = *harness.editor;
};

TEST_F(PickedClipsTest, SixStillsAtMostThenHowManyMore) {
    PickedClips panel(editor, first(7));
    EXPECT_EQ(shownStills(panel), 6);
    EXPECT_NE(labelWith(panel, "+1"), nullptr);
    EXPECT_NE(labelWith(panel, "7 clips picked"), nullptr);
    EXPECT_NE(labelWith(panel, "1:10 together, in the order you clicked them"), nullptr);

    panel.setClips(first(6));
    EXPECT_EQ(shownStills(panel), 6);
    EXPECT_EQ(labelWith(panel, "+0"), nullptr);

    panel.setClips(first(2));
    EXPECT_EQ(shownStills(panel), 2);
    EXPECT_NE(labelWith(panel, "20.0 s together, in the order you clicked them"), nullptr);
}

TEST_F(PickedClipsTest, TheCopiedPromptNamesTheTagsInPickedOrder) {
    const auto& clips = editor.project().clips;
    PickedClips panel(editor, {clips[2], clips[0]});
    button(panel, "Copy Prompt for “Describe Clips”")->click();
    ASSERT_EQ(harness.ui.clipboard.size(), 1u);
    EXPECT_TRUE(harness.ui.clipboard[0].contains("C12, C01")) << harness.ui.clipboard[0].toStdString();
    EXPECT_EQ(editor.toast(), "Copied the prompt for “Describe Clips”");
}

TEST_F(PickedClipsTest, ButtonsActOnThePickedClips) {
    const auto& clips = editor.project().clips;
    editor.setPickedClips({clips[0].id, clips[1].id});
    PickedClips panel(editor, first(2));
    button(panel, "Favourite")->click();
    EXPECT_EQ(editor.project().clips[0].rating, 1);
    EXPECT_EQ(editor.project().clips[1].rating, 1);
    const std::size_t before = editor.video()->cuts.size();
    button(panel, "Add to End (E)")->click();
    EXPECT_EQ(editor.video()->cuts.size(), before + 2);
}

TEST_F(PickedClipsTest, KeysFollowTheBindingsAtOnce) {
    PickedClips panel(editor, first(2));
    Keys::shared().setBindings({{"insert", "space"}});
    EXPECT_NE(button(panel, "Insert (Space)"), nullptr);
}

}  // namespace
}  // namespace tarvi
