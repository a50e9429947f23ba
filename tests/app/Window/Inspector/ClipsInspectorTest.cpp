/*
 * Checks the inspector for several picked clips: its counts, total length and buttons must follow
 * the editor's current picks, and its actions must reach just those clips. Picks are set on the
 * editor as a list of ids whose order matters, since the copied prompt keeps it. Buttons are
 * looked up by text for each press, because a change of picks or project may replace them.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "app/Support/EditorHarness.h"
#include "app/Window/Inspector/ClipsInspector.h"
#include "app/Window/Inspector/PickedInspector.h"
#include "app/Window/Inspector/InspectorTesting.h"

namespace tarvi {
namespace {

// Ids in project order, so all[2] is the third clip whatever the picking order.
std::vector<Uuid> ids(const Project& project) {
    std::vector<Uuid> all;
    for (const Clip& clip : project.clips) all.push_back(clip.id);
    return all;
}

TEST(ClipsInspector, RowsCountTheLivePicksAndFollowThem) {
    Project project = smallProject();
    project.clips.at(1).summary = Clip::Summary{.title = "Setup"};
    // The third clip now lasts 30 s; with the 16 s of the other two that makes the 46.0 s expected
    // below.
    project.clips.at(2).end = project.clips.at(2).start + 30;
    EditorHarness harness(project);
    Editor& editor = *harness.editor;
    const std::vector<Uuid> all = ids(project);
    // A picked clip the project no longer has counts nowhere.
    editor.setPickedClips({all[2], all[0], Uuid::random(), all[1]});
    ClipsInspector view(editor);
    EXPECT_TRUE(shownTexts(view).contains("3 clips"));
    EXPECT_TRUE(shownTexts(view).contains("46.0 s"));
    EXPECT_TRUE(shownTexts(view).contains("1 of 3"));
    EXPECT_NE(shownButton(view, "Describe 3…"), nullptr);

    // The view already exists, so it has to follow the change. The clip with the summary is no
    // longer picked, which turns "1 of 3" into "0 of 2".
    editor.setPickedClips({all[2], all[0]});
    EXPECT_TRUE(shownTexts(view).contains("2 clips"));
    EXPECT_TRUE(shownTexts(view).contains("0 of 2"));
    EXPECT_EQ(shownButton(view, "Describe 3…"), nullptr);
    ASSERT_NE(shownButton(view, "Describe 2…"), nullptr);

    // The prompt names the clips in picking order.
    QPushButton* copy = buttonWithTip(view, "Copy Prompt for “Describe Clips”");
    ASSERT_NE(copy, nullptr);
    copy->click();
    ASSERT_EQ(harness.ui.clipboard.size(), 1U);
    // The third clip was picked first, so project order would give "C01, C03" and fail.
    EXPECT_NE(harness.ui.clipboard.back().indexOf("C03, C01"), -1) << harness.ui.clipboard.back().toStdString();
    saveInspectorPicture(view, "clips");
}

TEST(ClipsInspector, TogetherOfTwoHalfMinutesReadsAsAClock) {
    Project project = smallProject();
    // Two clips of 30 s make 60 s, where the total changes from seconds, as in "46.0 s", to
    // minutes and seconds.
    for (Clip& clip : project.clips) clip.end = clip.start + 30;
    EditorHarness harness(project);
    harness.editor->setPickedClips({project.clips.at(0).id, project.clips.at(1).id});
    ClipsInspector view(*harness.editor);
    EXPECT_TRUE(shownTexts(view).contains("1:00"));
}

TEST(ClipsInspector, ButtonsPlaceAndRateThePickedClips) {
    // Without a range both picked clips are added, making two cuts; with 1 to 3 s marked there is
    // one cut.
    const struct {
        std::optional<TimeRange> range;
        std::size_t added;
    } cases[] = {{std::nullopt, 2}, {TimeRange{1, 3}, 1}};
    for (const auto& each : cases) {
        EditorHarness harness;
        Editor& editor = *harness.editor;
        const std::vector<Uuid> all = ids(editor.project());
        editor.setOpenVideo(editor.project().videos.at(0).id);
        editor.hold(all[0]);
        editor.setPickedClips({all[0], all[1]});
        editor.setRange(each.range);
        ClipsInspector view(editor);
        // Counted before the press because the open video already has cuts of its own.
        const std::size_t before = editor.video()->cuts.size();
        shownButton(view, "Add to End")->click();
        // With a range marked, only that range is added.
        EXPECT_EQ(editor.video()->cuts.size(), before + each.added);
        shownButton(view, "Favourite")->click();
        EXPECT_EQ(lastStep(editor), "Favourite");
        EXPECT_EQ(editor.clip(all[0])->rating, 1);
        EXPECT_EQ(editor.clip(all[1])->rating, 1);
        // The third clip was not picked, so its rating must stay unset.
        EXPECT_EQ(editor.clip(all[2])->rating, std::nullopt);
        // Placing lets go of the range; mark it again for the new video.
        editor.setRange(each.range);
        const std::size_t videos = editor.project().videos.size();
        shownButton(view, "New Video")->click();
        EXPECT_EQ(editor.project().videos.size(), videos + 1);
        // The new video becomes the open one, so video() now means it, and it holds nothing but
        // the placed cuts.
        EXPECT_EQ(editor.video()->cuts.size(), each.added);
    }
}

TEST(ClipsInspector, ThePickedInspectorShowsItForTwoLivePicks) {
    EditorHarness harness;
    Editor& editor = *harness.editor;
    const std::vector<Uuid> all = ids(editor.project());
    // Both the browser being inspected and the two picks are set before the view is made, so this
    // checks its first choice of view.
    editor.setInspecting(Inspecting::browser);
    editor.setPickedClips({all[0], all[1]});
    PickedInspector picked(editor);
    EXPECT_NE(dynamic_cast<ClipsInspector*>(&picked.shownView()), nullptr);
}

}  // namespace
}  // namespace tarvi
