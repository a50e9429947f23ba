/*
 * Checks the editor's commands on videos, clips, transcript lines, marks and the two players by
 * what they leave behind: the project, the undo history, the toast and what the harness recorded
 * of alerts, beeps and the clipboard. Many tests count history steps, since a command that changes
 * nothing must add none. The marks tests use a project of their own, with a known source length
 * and clip span, and first have to hold something in the source viewer.
 */
#include <gtest/gtest.h>

#include "app/Support/EditorHarness.h"

namespace tarvi {
namespace {

class EditorVideosTest : public testing::Test {
protected:
    EditorHarness h;
    Editor& editor = *h.editor;

    // Looks the video up anew at each call, by its place in the project. Tests that add or delete
    // videos copy the ids they need first, since places shift and references may not survive.
    const Video& video(std::size_t i) const { return editor.project().videos.at(i); }
    std::size_t steps() const { return editor.history().past().size(); }
    // Needs at least one step in the history; back() on an empty one is undefined.
    std::string lastStep() const { return editor.history().past().back().name; }
};

// Text that trims to nothing leaves the title alone and adds no step, so three calls make two
// steps. The trailing line break in the last case survives.
TEST_F(EditorVideosTest, RenamingTrimsSpacesAndTabsButKeepsLineBreaks) {
    const struct {
        const char* text;
        const char* title;
    } cases[] = {{"  Launch\t", "Launch"}, {" \t ", "Launch"}, {"Launch day\n", "Launch day\n"}};
    for (const auto& each : cases) {
        editor.rename(video(0).id, each.text);
        EXPECT_EQ(video(0).title, each.title) << each.text;
    }
    EXPECT_EQ(steps(), 2u);
    EXPECT_EQ(lastStep(), "Rename Video");
}

TEST_F(EditorVideosTest, ChangingTheAspectRemembersItAndReloads) {
    // Only growth is checked, not an exact number of builds.
    const std::size_t builds = h.builds.size();
    editor.setAspect(Video::Aspect::portrait);
    EXPECT_EQ(video(0).aspect, Video::Aspect::portrait);
    EXPECT_EQ(h.preferences.string("lastAspect"), "4:5");
    EXPECT_EQ(lastStep(), "Change Aspect");
    EXPECT_GT(h.builds.size(), builds);
}

TEST_F(EditorVideosTest, DuplicatingOpensTheCopy) {
    // A pick is made first, so that the empty picks below show that opening the copy drops them.
    editor.setPicks({Pick::cut(video(0).cuts[0].id)});
    editor.duplicate(video(0).id);
    ASSERT_EQ(editor.project().videos.size(), 3u);
    EXPECT_EQ(video(1).title, "Video 1 copy");
    EXPECT_EQ(editor.openVideo(), video(1).id);
    EXPECT_TRUE(editor.timelinePicks().empty());
    EXPECT_EQ(lastStep(), "Duplicate Video");
}

// A copy goes directly after the video it was made from, not after earlier copies. The second copy
// of V1 is therefore V1b and stands before V1a, while V2 counts its letters separately.
TEST_F(EditorVideosTest, ACopyTakesTheNextLetterOfItsOwnNumber) {
    const Uuid first = video(0).id, second = video(1).id;
    editor.duplicate(first);
    editor.duplicate(second);
    editor.duplicate(first);
    std::vector<std::string> tags;
    for (const Video& each : editor.project().videos) tags.push_back(each.tag());
    EXPECT_EQ(tags, (std::vector<std::string>{"V1", "V1b", "V1a", "V2", "V2a"}));
}

// An unknown id is passed over in silence. A real video with no letter left gives a beep and a
// toast, and leaves the project and the open video as they were.
TEST_F(EditorVideosTest, ADuplicateThatCannotBeMadeChangesNothingAndSaysWhyOnlyForAVideo) {
    editor.duplicate(Uuid::random());
    EXPECT_EQ(h.ui.beeps, 0);
    EXPECT_EQ(editor.toast(), std::nullopt);
    // Appends 26 copies after the two existing videos, using up a to z for number 1. V1a is then
    // at place 2 and V1c at place 4.
    editor.edit("Fill", [](Project& project) {
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            Video copy = project.videos[0];
            copy.id = Uuid::random();
            copy.part = std::string(1, letter);
            project.videos.push_back(copy);
        }
    });
    const Project before = editor.project();
    editor.duplicate(video(0).id);
    EXPECT_EQ(h.ui.beeps, 1);
    EXPECT_EQ(editor.toast(), "V1 has parts a to z: no letter left for a copy.");
    EXPECT_EQ(editor.project(), before);
    EXPECT_EQ(editor.openVideo(), video(0).id);
    // Cleared so that the second refusal has to set the toast again.
    editor.setToast(std::nullopt);
    ASSERT_EQ(video(4).tag(), "V1c");
    // A copy of a copy draws on the letters of the same number, so V1c is refused just as V1 is.
    editor.duplicate(video(4).id);
    EXPECT_EQ(h.ui.beeps, 2);
    EXPECT_EQ(editor.toast(), "V1 has parts a to z: no letter left for a copy.");
}

TEST_F(EditorVideosTest, DeletingTheOpenVideoOpensTheFirstAndSaysSo) {
    // Renamed so that the toast is seen to use the title and not the tag.
    editor.rename(video(1).id, "Launch");
    editor.setOpenVideo(video(1).id);
    editor.deleteVideo(video(1).id);
    EXPECT_EQ(editor.toast(), "Deleted Launch. Undo brings it back");
    EXPECT_EQ(editor.openVideo(), video(0).id);
    EXPECT_EQ(lastStep(), "Delete Video");
}

TEST_F(EditorVideosTest, DeletingAnotherVideoLeavesTheOpenOneAndTheLastLeavesNone) {
    const Uuid first = video(0).id;
    editor.deleteVideo(video(1).id);
    EXPECT_EQ(editor.openVideo(), first);
    // No video is left to open, so the open video becomes empty.
    editor.deleteVideo(first);
    EXPECT_EQ(editor.openVideo(), std::nullopt);
    EXPECT_EQ(editor.toast(), "Deleted Video 1. Undo brings it back");
}

TEST_F(EditorVideosTest, DeletingAVideoNoOneHasDoesNothing) {
    editor.deleteVideo(Uuid::random());
    EXPECT_EQ(editor.toast(), std::nullopt);
    EXPECT_EQ(steps(), 0u);
}

// The clip between the two rated ones is checked too, to show that only the given clips change. An
// empty rating clears the earlier one and is a step like the others.
TEST_F(EditorVideosTest, RatingNamesTheStepByTheRating) {
    const std::vector<Uuid> clips{editor.project().clips[0].id, editor.project().clips[2].id};
    const struct {
        std::optional<std::int64_t> rating;
        const char* step;
    } cases[] = {{1, "Favourite"}, {-1, "Reject"}, {std::nullopt, "Clear Rating"}};
    for (const auto& each : cases) {
        editor.rate(clips, each.rating);
        EXPECT_EQ(lastStep(), each.step);
        EXPECT_EQ(editor.project().clips[0].rating, each.rating);
        EXPECT_EQ(editor.project().clips[2].rating, each.rating);
        EXPECT_EQ(editor.project().clips[1].rating, std::nullopt);
    }
    // An empty list of clips adds no step, so the count stays at the three from the loop.
    editor.rate({}, 1);
    EXPECT_EQ(steps(), 3u);
}

// The harness answers the alert at once with h.ui.text, so the request and its result can be
// checked after a single call. The field starts with the clip's name, and the summary's title
// serves as the placeholder.
TEST_F(EditorVideosTest, TheRenameAlertAsksWithTheClipsTagAndSummary) {
    editor.edit("Describe", [](Project& project) {
        project.clips[0].summary = Clip::Summary{.title = "Unboxing"};
        project.clips[0].name = "Opening";
    });
    const Clip& clip = editor.project().clips[0];
    // Unlike a video's title, a clip's name loses a line break at its end as well.
    h.ui.text = QStringLiteral("  First look \n");
    editor.askToRename(clip.id);
    ASSERT_EQ(h.ui.textRequests.size(), 1u);
    const UiPort::TextRequest& asked = h.ui.textRequests[0];
    EXPECT_EQ(asked.title, "Rename C01");
    EXPECT_EQ(asked.message, "Described as “Unboxing”, which stays beside your title.");
    EXPECT_EQ(asked.initial, "Opening");
    EXPECT_EQ(asked.placeholder, "Unboxing");
    EXPECT_EQ(asked.action, "Rename");
    EXPECT_EQ(editor.project().clips[0].name, "First look");
    EXPECT_EQ(lastStep(), "Rename Clip");
}

TEST_F(EditorVideosTest, AnEmptiedNameClearsItAndCancelChangesNothing) {
    const Uuid clip = editor.project().clips[1].id;
    editor.renameClip(clip, "Intro");
    // An empty optional stands for Cancel. It differs from blank text, which clears the name
    // further down.
    h.ui.text = std::nullopt;
    editor.askToRename(clip);
    // With no summary the placeholder falls back to the clip's tag and the message is empty.
    EXPECT_EQ(h.ui.textRequests.back().placeholder, "C02");
    EXPECT_EQ(h.ui.textRequests.back().message, "");
    EXPECT_EQ(editor.project().clips[1].name, "Intro");
    h.ui.text = QStringLiteral(" \n");
    editor.askToRename(clip);
    EXPECT_EQ(editor.project().clips[1].name, std::nullopt);
    // Giving the name and clearing it are the two steps; the cancelled alert added none.
    EXPECT_EQ(steps(), 2u);
    // For an unknown clip no alert is shown, so the number of requests stays at 2.
    editor.askToRename(Uuid::random());
    EXPECT_EQ(h.ui.textRequests.size(), 2u);
}

TEST_F(EditorVideosTest, CorrectingALineTrimsItAndIgnoresAnEmptyText) {
    const Uuid source = editor.project().sources[0].id;
    Transcript transcript;
    transcript.lines.push_back(Line{.start = 1, .end = 2, .text = "helo"});
    // apply() changes the project without a step in the history, which is why one step is expected
    // at the end.
    editor.apply([&](Project& project) { project.transcripts.emplace(source, transcript); });
    const Uuid line = transcript.lines[0].id;
    editor.correct(line, source, "\n hello ");
    EXPECT_EQ(editor.project().transcripts.at(source)->lines[0].text, "hello");
    EXPECT_EQ(lastStep(), "Correct Line");
    // None of these three may change anything: a text that trims to nothing, an unknown line and
    // an unknown source.
    editor.correct(line, source, " \n");
    editor.correct(Uuid::random(), source, "other");
    editor.correct(line, Uuid::random(), "other");
    EXPECT_EQ(steps(), 1u);
}

// A 100 s source, one clip of it from 10 to 20.
Project markProject() {
    Project project = smallProject();
    project.sources[0].length = 100;
    project.clips[0].source = project.sources[0].id;
    project.clips[0].start = 10;
    project.clips[0].end = 20;
    return project;
}

// Each test has to call holdAt() before marking, except the one that checks marking with nothing
// held.
class EditorMarksTest : public testing::Test {
protected:
    EditorHarness h{markProject()};
    Editor& editor = *h.editor;

    // Holds the clip (or the whole source) with the source viewer at the time.
    void holdAt(bool wholeSource, double time) {
        const Project& project = editor.project();
        editor.setMissing({});  // the source viewer loads only files that are there
        // The same length as the source in markProject(), so that times up to 99.95 can be
        // reached.
        h.sourcePlayer().setFileLength(100);
        if (wholeSource)
            editor.holdSource(project.sources[0].id, time);
        else
            editor.hold(project.clips[0].id, time);
    }
};

// A mark that comes too close to the other end pushes that end to 0.1 s away, even outside the
// clip: a start at 19.95 moves the end from 20 to 20.05. With the whole source held there is no
// other end yet, so a start at 30 gives 30 … 30.1. The limits of the source come before the tenth:
// an end at 0.05 gives 0 … 0.05, and a start at 99.95 ends at 100.
TEST_F(EditorMarksTest, MarksKeepATenthAndStayInsideTheSource) {
    const struct {
        bool wholeSource;
        bool start;
        double at;
        TimeRange range;
    } cases[] = {
        {false, true, 12.0, {12, 20}},     {false, true, 19.95, {19.95, 20.05}}, {false, false, 10.05, {9.95, 10.05}},
        {true, true, 30.0, {30, 30.1}},    {true, false, 0.05, {0, 0.05}},       {true, true, 99.95, {99.95, 100}},
    };
    for (const auto& each : cases) {
        holdAt(each.wholeSource, each.at);
        // Marks are taken at the player's time, so the case means nothing unless the player is
        // there.
        ASSERT_DOUBLE_EQ(editor.source().time(), each.at);
        each.start ? editor.markStart() : editor.markEnd();
        ASSERT_TRUE(editor.range());
        EXPECT_DOUBLE_EQ(editor.range()->lower, each.range.lower) << each.at;
        EXPECT_DOUBLE_EQ(editor.range()->upper, each.range.upper) << each.at;
    }
}

// The first mark gives 12 … 20, and the end marked at 15 keeps the 12. Marking the clip then
// replaces both ends with its own 10 … 20.
TEST_F(EditorMarksTest, TheOtherEndStaysWhereItWasMarked) {
    holdAt(false, 12.0);
    editor.markStart();
    editor.source().seek(15.0);
    editor.markEnd();
    EXPECT_EQ(editor.range(), (TimeRange{12, 15}));
    editor.markClip();
    EXPECT_EQ(editor.range(), (TimeRange{10, 20}));
}

TEST_F(EditorMarksTest, NothingHeldMarksNothing) {
    editor.markStart();
    editor.markEnd();
    editor.markClip();
    EXPECT_EQ(editor.range(), std::nullopt);
}

TEST_F(EditorMarksTest, PickingLinesMarksTheirSpanAndShowsItsStart) {
    holdAt(true, 0);
    // The later line is given first: the span runs from the earliest start to the latest end, with
    // the gap from 33 to 40 inside it.
    editor.pick(std::vector<Line>{Line{.start = 40, .end = 42}, Line{.start = 31, .end = 33}});
    EXPECT_EQ(editor.range(), (TimeRange{31, 42}));
    EXPECT_DOUBLE_EQ(editor.source().time(), 31);
}

// The playhead stands on frame starts: a jump skips the edit the frame on screen shows first, and
// lands on the frame that first shows the next.
TEST_F(EditorVideosTest, JumpingToAnEditSkipsTheOneOnScreen) {
    h.finishAll();  // edits at 0, 4, 8 and the end, 12
    // Going back from 4.005 gives 0 and not 4: the playhead is less than a frame, 1/30 s, past the
    // edit at 4, so that edit counts as the one on screen. From 4.5 the same jump gives 4.
    const struct {
        double from;
        bool next;
        double to;
    } cases[] = {{4.02, true, 8}, {3.95, true, 4}, {4.5, true, 8}, {4.5, false, 4}, {4.005, false, 0}, {12, true, 12}};
    for (const auto& each : cases) {
        editor.playback().seek(each.from);
        // The other viewer gets the focus first, so the check below shows that the jump moves it
        // to the video.
        editor.setFocus(Viewer::source);
        editor.jumpToEdit(each.next);
        // At the end, the last frame.
        EXPECT_NEAR(editor.playback().time(), each.to, 1.0 / 30 + 1e-9) << each.from;
        EXPECT_EQ(editor.focus(), Viewer::video);
    }
}

TEST_F(EditorVideosTest, ClearDropsTheMarkAndThePicksAndTakesTheSelectTool) {
    // The mark, the picks and the tool are each set to something that clear() has to undo.
    editor.setRange(TimeRange{1, 2});
    editor.setPicks({Pick::cut(video(0).cuts[0].id), Pick::cut(video(0).cuts[1].id)});
    editor.setTool(Tool::blade);
    editor.clear();
    EXPECT_EQ(editor.range(), std::nullopt);
    EXPECT_TRUE(editor.timelinePicks().empty());
    EXPECT_EQ(editor.tool(), Tool::select);
}

TEST_F(EditorVideosTest, CopyingATagPutsItOnTheClipboard) {
    editor.copyID(QStringLiteral("C07"));
    EXPECT_EQ(h.ui.clipboard, std::vector<QString>{"C07"});
    EXPECT_EQ(editor.toast(), "Copied C07");
}

TEST_F(EditorVideosTest, TheTransportIsTheSourcePlayerOnlyWhenItHasSomething) {
    editor.setFocus(Viewer::source);
    // The source viewer has the focus but holds nothing, so the video's player still answers.
    // Addresses are compared because the very same player is meant, not an equal one.
    EXPECT_EQ(&editor.transport(), &editor.playback());
    editor.setMissing({});
    editor.holdSource(editor.project().sources[0].id);
    EXPECT_EQ(&editor.transport(), &editor.source());
    // The source stays held; the focus alone now decides.
    editor.setFocus(Viewer::video);
    EXPECT_EQ(&editor.transport(), &editor.playback());
}

}  // namespace
}  // namespace tarvi
