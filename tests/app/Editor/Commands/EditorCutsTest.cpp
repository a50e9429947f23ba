/*
 * Checks the commands that change the cuts of the open video: splitting, blading, muting,
 * removing, moving, trimming, slipping and taking out silence. A test acts through the editor and
 * reads back the cuts, the undo history, the toast or the beeps. Trims and slips form a drag: they
 * change the cut at once but become an undo step only when endTrim() or another command closes it.
 * Tests that look at playback after an edit call finishAll() first, so that the new build is
 * loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Support/EditorHarness.h"

namespace tarvi {
namespace {

// The small project, whose first video plays 0 … 4 of source 0, 5 … 9 of source 1 and 10 … 14 of
// source 0 (video times 0 … 4, 4 … 8, 8 … 12), with its first build loaded.
class EditorCutsTest : public testing::Test {
protected:
    // Takes the project as an argument so that derived fixtures can start from their own.
    explicit EditorCutsTest(const Project& project = smallProject()) : h(project) { h.finishAll(); }

    EditorHarness h;
    Editor& editor = *h.editor;

    const Video& open() const { return *editor.video(); }
    // Looks the cut up afresh in the current project, so the same index can mean another cut after
    // an edit. Tests copy the id or the cut first when they need the earlier one.
    const Cut& cut(std::size_t i) const { return open().cuts.at(i); }
    // Counts recorded steps; a drag still open is not among them.
    std::size_t steps() const { return editor.history().past().size(); }
    std::string lastStep() const { return editor.history().past().back().name; }
};

TEST_F(EditorCutsTest, SplittingNearAnEditRefusesWithABeep) {
    // Only 0.05 s past the edit at video time 4.
    editor.playback().seek(4.05);
    editor.splitAtPlayhead();
    EXPECT_EQ(editor.toast(), "Too near an edit to split");
    EXPECT_EQ(h.ui.beeps, 1);
    EXPECT_EQ(steps(), 0u);
}

TEST_F(EditorCutsTest, ASplitPicksTheNewRightHandPiece) {
    const Uuid left = cut(1).id;
    // The second cut starts at video time 4 and source time 5, so 6.0 on the video is 7.0 in the
    // source. The left piece keeps the old id and the right one gets a new one.
    editor.playback().seek(6.0);
    editor.splitAtPlayhead();
    EXPECT_EQ(lastStep(), "Split");
    EXPECT_EQ(cut(1).id, left);
    EXPECT_EQ(cut(2).start, 7.0);
    EXPECT_EQ(editor.picked(), Pick::cut(cut(2).id));
}

TEST_F(EditorCutsTest, BladingTooNearAnEditOrAtNoTimeSaysNothing) {
    // The blade ignores such times without a beep or a toast, unlike a split at the playhead. The
    // two times that are not finite also have to leave the cuts alone.
    for (const double time : {4.05, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        editor.blade(time);
    EXPECT_EQ(steps(), 0u);
    EXPECT_EQ(h.ui.beeps, 0);
    editor.blade(2.0);
    EXPECT_EQ(lastStep(), "Blade");
    EXPECT_EQ(open().cuts.size(), 4u);
}

TEST_F(EditorCutsTest, MutingCutsOfWhichOneIsMutedMutesAllThenUnmutesAll) {
    editor.edit("Mute", [](Project& project) { project.videos[0].cuts[1].muted = true; });
    const std::vector<Uuid> all{cut(0).id, cut(1).id, cut(2).id};
    // One unmuted cut is enough for the toggle to mute them all; only when every one is muted does
    // it unmute.
    editor.toggleMuteCuts(all);
    EXPECT_EQ(lastStep(), "Mute Clip");
    for (const Cut& each : open().cuts) EXPECT_EQ(each.muted, true);
    editor.toggleMuteCuts(all);
    EXPECT_EQ(lastStep(), "Unmute Clip");
    // Unmuting clears the value instead of storing false, so the cuts are back to never having
    // been muted.
    for (const Cut& each : open().cuts) EXPECT_EQ(each.muted, std::nullopt);
}

TEST_F(EditorCutsTest, RemovingACutPicksTheOneThatTakesItsPlace) {
    const Uuid second = cut(1).id;
    const Uuid third = cut(2).id;
    editor.setPicked(Pick::cut(cut(0).id));
    editor.removeCut();
    EXPECT_EQ(lastStep(), "Remove Cut");
    EXPECT_EQ(editor.picked(), Pick::cut(second));
    // The third cut is now the last, so nothing moves into its place and the pick falls back to
    // the cut before it.
    editor.setPicked(Pick::cut(third));
    editor.removeCut();
    EXPECT_EQ(editor.picked(), Pick::cut(second));  // the new last cut
    editor.removeCut();
    EXPECT_TRUE(open().cuts.empty());
    EXPECT_EQ(editor.picked(), std::nullopt);
}

TEST_F(EditorCutsTest, MovingACutForwardPutsItAfterTheCutAtTheTargetIndex) {
    const std::vector<Cut> before = open().cuts;
    // The target counts places in the list before the move. Going to 2, the first cut lands ahead
    // of the cut that stood at index 2, and so ends up at index 1.
    editor.move(before[0].id, 2);
    EXPECT_EQ(lastStep(), "Move Cut");
    EXPECT_EQ(cut(0).id, before[1].id);
    EXPECT_EQ(cut(1).id, before[0].id);
    EXPECT_EQ(editor.picked(), Pick::cut(before[0].id));
}

TEST_F(EditorCutsTest, TrimsStayInsideTheCutAndTheSource) {
    const Uuid id = cut(1).id;  // 5 … 9 of a 120 s source
    // Asks for 50, far past the end at 9. The start is held 0.1 s before the end, which leaves a
    // cut that short but never an empty or reversed one.
    editor.trim(id, true, 50);
    EXPECT_DOUBLE_EQ(cut(1).start, 8.9);
    EXPECT_EQ(editor.edge(), (Editor::Edge{cut(1).source, 8.9}));
    // The end is held at the source's length of 120 s.
    editor.trim(id, false, 500);
    EXPECT_EQ(cut(1).end, 120);
    EXPECT_DOUBLE_EQ(editor.edge()->time, 120 - 1.0 / 30);  // the last frame inside the cut
    // A time that is not a number must change nothing, or it would spread into the cut's ends.
    editor.trim(id, false, std::numeric_limits<double>::quiet_NaN());
    editor.slip(id, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(cut(1).end, 120);
    EXPECT_DOUBLE_EQ(cut(1).start, 8.9);
    EXPECT_EQ(steps(), 0u);  // all of it one open drag
    // Turns the whole drag into one step under the given name and clears the edge on show.
    editor.endTrim(id, false, "Trim");
    EXPECT_EQ(lastStep(), "Trim");
    EXPECT_EQ(steps(), 1u);
    EXPECT_EQ(editor.edge(), std::nullopt);
}

TEST_F(EditorCutsTest, TrimmingACutOfAnUnknownSourceHasNoUpperLimit) {
    // No source in the project has this id, so there is no length to hold the end to.
    editor.edit("Orphan", [](Project& project) { project.videos[0].cuts[0].source = Uuid::random(); });
    editor.trim(cut(0).id, false, 5000);
    EXPECT_EQ(cut(0).end, 5000);
}

TEST_F(EditorCutsTest, ASlipKeepsTheLengthAndShowsTheNewStart) {
    const Uuid id = cut(1).id;
    // The cut is 4 s long and the source 120 s, so the latest possible start is 116. Stopping
    // there keeps the length, where clamping only the end would shorten the cut.
    editor.slip(id, 118);
    EXPECT_EQ(cut(1).start, 116);
    EXPECT_EQ(cut(1).end, 120);
    EXPECT_EQ(editor.edge(), (Editor::Edge{cut(1).source, 116}));
    editor.endTrim(id, true, "Slip");
    EXPECT_EQ(lastStep(), "Slip");
}

TEST_F(EditorCutsTest, EndingATrimReloadsAtTheEditAndReplaysAroundIt) {
    const Uuid id = cut(0).id;
    editor.trim(id, false, 0.8);  // the first cut now ends at video time 0.8
    editor.endTrim(id, false, "Trim");
    h.finishAll();
    ASSERT_FALSE(h.videoPlayer().loads.empty());
    EXPECT_EQ(editor.playback().time(), 0.0);  // the replay starts 1.5 s earlier, held at 0
    EXPECT_EQ(editor.playback().rate(), 1.0f);
    EXPECT_GE(h.videoPlayer().seeks.size(), 2u);
    // The load goes to the edit and the replay then seeks to its own start, so the edit's time is
    // in the last seek but one.
    EXPECT_NEAR(h.videoPlayer().seeks[h.videoPlayer().seeks.size() - 2].time, 0.8, 1e-3);  // the load
    editor.playback().tick(2.2);
    EXPECT_EQ(editor.playback().rate(), 1.0f);
    // The replay ends 1.5 s after the edit: 0.8 + 1.5 = 2.3.
    editor.playback().tick(2.3);
    EXPECT_EQ(editor.playback().rate(), 0.0f);
}

// The expected replay is the edit's video time less and plus 1.5 s. Moving the second cut's start
// leaves the edit at 4, giving 2.5 to 5.5. Moving its end from 9 to 8 makes it 3 s long, so the
// edit is at 7, giving 5.5 to 8.5. Ending the third cut at 13 makes the video 11 s long, so the
// replay runs from 9.5 and stops at 11. The slipped third cut still starts at 8.
TEST_F(EditorCutsTest, EndingATrimOrSlipReplaysAroundTheEditItMoved) {
    // The cuts play 0 … 4, 4 … 8 and 8 … 12 of the video.
    struct Case {
        const char* name;
        std::size_t cut;
        bool startEdge;
        bool slip;
        double to;
        std::pair<double, double> replay;
    };
    for (const auto& [name, index, startEdge, slip, to, replay] : std::vector<Case>{
             {"a start edge: the edit at the cut's start", 1, true, false, 6, {2.5, 5.5}},
             {"an end edge: the edit at its new end", 1, false, false, 8, {5.5, 8.5}},
             {"an end edge near the video's end plays to the end", 2, false, false, 13, {9.5, 11}},
             {"a slip: the edit at the cut's start", 2, true, true, 20, {6.5, 9.5}},
         }) {
        SCOPED_TRACE(name);
        const Uuid id = cut(index).id;
        slip ? editor.slip(id, to) : editor.trim(id, startEdge, to);
        editor.endTrim(id, startEdge, slip ? "Slip" : "Trim");
        h.finishAll();
        EXPECT_NEAR(editor.playback().time(), replay.first, 1e-9);
        editor.playback().tick(replay.second - 0.1);
        EXPECT_EQ(editor.playback().rate(), 1.0f);
        editor.playback().tick(replay.second);
        EXPECT_EQ(editor.playback().rate(), 0.0f);
        // Puts the cuts back, so each case starts from the times given above.
        editor.undo();
        h.finishAll();
    }
}

TEST_F(EditorCutsTest, AnotherCommandRecordsAnUnfinishedTrimAsADrag) {
    editor.trim(cut(0).id, true, 1.0);
    // The trim was never ended, so the editor closes it as a step of its own before recording the
    // mute.
    editor.toggleMuteCuts({cut(2).id});
    ASSERT_EQ(steps(), 2u);
    EXPECT_EQ(editor.history().past()[0].name, "Drag");
}

// A 300 s source spoken in four stretches with three silences of 25 s between them, and one more
// line after a 12 s silence.
Project quietProject() {
    Project project = smallProject();
    Source& source = project.sources[0];
    source.length = 300;
    Transcript transcript;
    for (const auto& [start, end] : {std::pair{0.0, 10.0}, {35.0, 45.0}, {70.0, 80.0}, {105.0, 200.0}, {212.0, 220.0}})
        transcript.lines.push_back(Line{.start = start, .end = end, .text = "words"});
    project.transcripts.emplace(source.id, transcript);
    Video& video = project.videos[0];
    // Cut 0 spans the three long silences, 75 s in all. Cut 1 holds only the one from 200 to 212.
    // Cut 2 is speech from end to end, and cut 3 lies wholly inside the silence from 45 to 70.
    video.cuts = {Cut{.source = source.id, .start = 0, .end = 200}, Cut{.source = source.id, .start = 195, .end = 220},
                  Cut{.source = source.id, .start = 0, .end = 10}, Cut{.source = source.id, .start = 46, .end = 68}};
    return project;
}

class EditorQuietTest : public EditorCutsTest {
protected:
    EditorQuietTest() : EditorCutsTest(quietProject()) {}
};

TEST_F(EditorQuietTest, TakingOutQuietStretchesTellsHowManyAndHowMuchShorter) {
    // The time saved is told as 1:15 for 75 s, but in seconds with one decimal for 12 s.
    const struct {
        std::size_t cut;
        const char* toast;
        double removed;
    } cases[] = {{0, "Took out 3 quiet stretches, 1:15 shorter", 75},
                 {1, "Took out 1 quiet stretch, 12.0 s shorter", 12}};
    for (const auto& each : cases) {
        const Uuid id = cut(each.cut).id;
        const double before = open().length();
        editor.takeOutQuiet(id);
        EXPECT_EQ(editor.toast(), each.toast);
        EXPECT_DOUBLE_EQ(before - open().length(), each.removed);
        EXPECT_EQ(lastStep(), "Take Out Quiet Stretches");
        // Without this, index 1 would be a piece of the first cut in the next round.
        editor.undo();
    }
    EXPECT_EQ(h.ui.beeps, 0);
}

TEST_F(EditorQuietTest, ThePiecesLeftOfAMutedCutStayMutedAndKeepItsRole) {
    editor.edit("Mark", [](Project& project) {
        Cut& marked = project.videos[0].cuts[0];
        marked.muted = true;
        marked.role = "setup";
    });
    // A copy, because the command replaces this cut in the project.
    const Cut original = cut(0);
    editor.takeOutQuiet(original.id);
    ASSERT_EQ(open().cuts.size(), 7u);  // four pieces in place of the first cut
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(cut(index).source, original.source) << index;
        EXPECT_EQ(cut(index).muted, true) << index;
        EXPECT_EQ(cut(index).role, "setup") << index;
    }
    // What the player is given to play is silent there too.
    h.finishAll();
    // The request of the newest build holds the video as it is handed over for playing.
    const Video& heard = h.builds.back()->request.video;
    ASSERT_EQ(heard.cuts.size(), 7u);
    for (std::size_t index = 0; index < 4; ++index) EXPECT_EQ(heard.cuts[index].muted, true) << index;
}

// The quiet project with two more cuts at the end of its first video: one of the second source,
// which has no transcript, and one of a third source whose transcript holds only a note.
Project untranscribedProject() {
    Project project = quietProject();
    Source& notes = project.sources.emplace_back();
    notes.path = "/nowhere/notes.mov";
    notes.length = 300;
    // The source does have a transcript entry, but one without lines, which sets it apart from a
    // source with no entry at all.
    project.transcripts.emplace(notes.id, Transcript{.notes = {Note{.start = 1, .end = 60, .text = "a view"}}});
    project.videos[0].cuts.push_back(Cut{.source = project.sources[1].id, .start = 0, .end = 100});
    project.videos[0].cuts.push_back(Cut{.source = notes.id, .start = 0, .end = 100});
    return project;
}

// Adds the two cuts without usable transcripts at indexes 4 and 5, so the quiet project's cuts
// keep theirs.
class EditorQuietRefusalTest : public EditorCutsTest {
protected:
    EditorQuietRefusalTest() : EditorCutsTest(untranscribedProject()) {}
};

TEST_F(EditorQuietRefusalTest, EachCutIsToldWhatItsTranscriptAllows) {
    constexpr auto noTranscript = "This cut has no transcript to find quiet stretches in.";
    const struct {
        std::size_t cut;
        const char* toast;
        bool recorded;
    } cases[] = {
        {4, noTranscript, false},                                 // its source has no transcript
        {5, noTranscript, false},                                 // only notes: nobody transcribed it
        {3, "Nothing would be left of this cut", false},          // transcribed, nobody speaks in it
        {2, "Nobody is quiet for long in this cut", false},       // spoken throughout
        {1, "Took out 1 quiet stretch, 12.0 s shorter", true},    // a pause in what is said
    };
    for (const auto& each : cases) {
        // Beeps add up over the cases, so only the difference belongs to this one.
        const int beeps = h.ui.beeps;
        editor.takeOutQuiet(cut(each.cut).id);
        EXPECT_EQ(editor.toast(), each.toast) << each.cut;
        EXPECT_EQ(steps(), each.recorded ? 1u : 0u) << each.cut;
        EXPECT_EQ(h.ui.beeps - beeps, each.recorded ? 0 : 1) << each.cut;
        if (each.recorded) editor.undo();
    }
}

TEST_F(EditorQuietTest, TheShortestQuietStretchIsTheUsersSetting) {
    // Above the 25 s of the silences, so none of them counts any more. It is set after the editor
    // was made and still takes effect.
    h.preferences.set("quietLeast", 30.0);
    editor.takeOutQuiet(cut(0).id);
    EXPECT_EQ(editor.toast(), "Nobody is quiet for long in this cut");
}

}  // namespace
}  // namespace tarvi
