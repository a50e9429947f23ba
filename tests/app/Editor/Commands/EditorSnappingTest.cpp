/*
 * Checks when the editor pulls a time to a nearby target and when it returns the time untouched.
 * Each test starts from one prepared project in an editor harness and calls snapped() for times on
 * the video, or snappedEdge() for a caption edge in a source's own time. The reach is given in
 * points, so the scale argument, points per second, decides how many seconds it covers. Expected
 * values are compared exactly, because a snap returns the target itself and a miss returns the
 * input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Support/EditorHarness.h"

namespace tarvi {
namespace {

// The small project with lines said 1.0 … 2.5 and 11.5 … 12.5 into source 0 and a sound at its
// 3.0 s: on the first video, cut starts at 0, 4 and 8, the end at 12, captions 1.0 … 2.5 and
// 9.5 … 10.5 and the sound at 3.0.
Project snappingProject() {
    Project project = smallProject();
    const Uuid source = project.sources[0].id;
    Transcript transcript;
    transcript.lines.push_back(Line{.start = 1.0, .end = 2.5, .text = "hello there"});
    // The last cut puts these words 2 s earlier in the video: 11.5 becomes 9.5.
    transcript.lines.push_back(Line{.start = 11.5, .end = 12.5, .text = "more words"});
    // A gone line far from the others, so that a snap near 60 could come only from it.
    transcript.lines.push_back(Line{.start = 60, .end = 61, .text = "later", .gone = true});
    project.transcripts.emplace(source, transcript);
    Look look;
    look.sounds.push_back(SoundCue{.file = "media/sounds/whoosh.wav", .source = source, .at = 3.0});
    project.videos[0].look = look;
    return project;
}

// h has to stay declared before editor, which is a reference into it.
class EditorSnappingTest : public testing::Test {
protected:
    EditorSnappingTest() { h.finishAll(); }

    EditorHarness h{snappingProject()};
    Editor& editor = *h.editor;

    Uuid line() const { return editor.project().transcripts.begin()->second->lines[0].id; }
    Uuid sound() const { return editor.video()->look->sounds[0].id; }
};

// At scale 80 the reach is 8 / 80 = 0.1 s, so 4.09 snaps to 4 and 4.11 does not; at scale 8 it is
// a whole second. A left-out sound or caption is no target, and a scale of zero or less or a time
// of NaN comes back as given.
TEST_F(EditorSnappingTest, SnapsWithinEightPointsToTheNearestTarget) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double scale;
        double time;
        bool leaveOutSound;
        bool leaveOutCaption;
        double playhead;
        double expected;
    } cases[] = {
        {80, 4.09, false, false, 0, 4},        {80, 4.11, false, false, 0, 4.11},
        {80, 2.45, false, false, 0, 2.5},      {80, 2.45, false, true, 0, 2.45},
        {80, 3.05, false, false, 0, 3.0},      {80, 3.05, true, false, 0, 3.05},
        {80, 6.05, false, false, 6, 6},        {8, 4.5, false, false, 5, 4},  // a tie: the video's target wins
        {8, 0.75, false, false, 0.5, 1.0},     // a tie: a caption edge wins over the playhead
        {0, 4.01, false, false, 0, 4.01},      {-80, 4.01, false, false, 0, 4.01},
        {80, nan, false, false, 0, nan},
    };
    for (const auto& each : cases) {
        editor.playback().seek(each.playhead);
        const double snapped = editor.snapped(each.time, each.scale, each.leaveOutSound ? std::optional(sound()) : std::nullopt,
                                              each.leaveOutCaption ? std::optional(line()) : std::nullopt);
        // NaN equals nothing, itself included, so it needs its own check.
        if (std::isnan(each.expected))
            EXPECT_TRUE(std::isnan(snapped));
        else
            EXPECT_EQ(snapped, each.expected) << each.time << " at " << each.scale;
    }
}

TEST_F(EditorSnappingTest, NothingSnapsWithAltHeldOrSnappingOff) {
    h.ui.held = {.option = true};
    EXPECT_EQ(editor.snapped(4.05, 80), 4.05);
    EXPECT_EQ(editor.snappedEdge(1.05, editor.project().sources[0].id, 80), 1.05);
    // The key is released first, so what follows tests the setting alone.
    h.ui.held = {};
    editor.setSnapping(false);
    EXPECT_EQ(editor.snapped(4.05, 80), 4.05);
    EXPECT_EQ(editor.snappedEdge(1.05, editor.project().sources[0].id, 80), 1.05);
}

TEST_F(EditorSnappingTest, TheReachIsTheUsersSetting) {
    // 4.15 lies 0.15 × 80 = 12 points from the cut: beyond 8, within 16.
    h.preferences.set("snapReach", 16.0);
    EXPECT_EQ(editor.snapped(4.15, 80), 4);
}

TEST_F(EditorSnappingTest, SnapsToTheTargetsOfTheProjectAsItIsNow) {
    EXPECT_EQ(editor.snapped(4.09, 80), 4);
    EXPECT_EQ(editor.snapped(8.55, 80), 8.55);
    // The first cut now ends at 3, so the later starts move from 4 and 8 to 3 and 7.
    editor.trim(editor.video()->cuts[0].id, false, 3.0);  // changed in place by the open drag
    EXPECT_EQ(editor.snapped(4.09, 80), 4.09);
    EXPECT_EQ(editor.snapped(3.05, 80), 3.0);
    EXPECT_EQ(editor.snapped(8.55, 80), 8.5);  // the caption of the last cut moved with it
    editor.closeDrag();
    editor.undo();
    EXPECT_EQ(editor.snapped(4.09, 80), 4);
}

TEST_F(EditorSnappingTest, ACaptionEdgeSnapsToTheEdgesOfLinesStillSaid) {
    const Uuid source = editor.project().sources[0].id;
    EXPECT_EQ(editor.snappedEdge(1.05, source, 80), 1.0);
    EXPECT_EQ(editor.snappedEdge(60.05, source, 80), 60.05);  // a gone line
    EXPECT_EQ(editor.snappedEdge(1.05, editor.project().sources[1].id, 80), 1.05);  // no transcript
    EXPECT_EQ(editor.snappedEdge(1.05, source, 0), 1.05);
}

}  // namespace
}  // namespace tarvi
