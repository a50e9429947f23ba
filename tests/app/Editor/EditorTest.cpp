/*
 * Checks the editor's core: how changes become steps, when they are written, and what the players
 * are given. The harness holds back builds until a test finishes them, moves time only when its
 * clock is advanced, and records what reaches the players, so late, failed and overtaken work can
 * be played out in a chosen order. An edit changes the project, records a step and asks for no
 * more of the player than it needs. The last tests store a history first and check that steps made
 * before it is read are joined to it.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <latch>

#include "app/Editor/Workers.h"
#include "app/Support/EditorHarness.h"
#include "core/Format/ProjectPackage.h"
#include "core/History/PackageHistory.h"

namespace tarvi {
namespace {

class EditorTest : public testing::Test {
protected:
    // Must stay above the reference below, which points into it: members are made in the order
    // they are declared.
    EditorHarness h;
    Editor& editor = *h.editor;

    // Renames the open video: a change the player draws without rebuilding.
    void rename(const std::string& name, const std::string& title) {
        editor.edit(name, [&](Project& project) { project.videos[0].title = title; });
    }
    // Cuts the first video in two at 1 s, which takes it from three cuts to four. Tests count the
    // cuts to see whether the step is in force.
    void split() {
        editor.edit("Split", [](Project& project) { project.videos[0].splitAtTime(1.0); });
    }
};

TEST_F(EditorTest, StartsOnTheFirstVideoWithTheSourcesListed) {
    EXPECT_EQ(editor.openVideo(), h.editor->project().videos[0].id);
    EXPECT_EQ(editor.sidebar(), SidebarPick::of(SidebarPick::Kind::sources));
    EXPECT_TRUE(editor.skimming());
    // Opening the project has already asked for this build, number 0. It stays pending until a
    // test finishes it, and so the builds a test causes itself are counted from 1.
    ASSERT_EQ(h.builds.size(), 1u);
    h.finish(0);
    EXPECT_EQ(h.videoPlayer().loads.size(), 1u);
}

// The players' sounds are named for the project and the viewer they play in, as a desktop's
// volume mixer lists them beside other windows'.
TEST_F(EditorTest, EachPlayersSoundIsNamedForTheProjectAndItsViewer) {
    // The editor has made its first two players by now, so only this one is added to the list of
    // names.
    const std::unique_ptr<Playback> edge = editor.makePlayback("Video Viewer Edge");
    EXPECT_EQ(h.playerNames,
              (std::vector<std::string>{"test - Video Viewer", "test - Source Viewer", "test - Video Viewer Edge"}));
}

TEST(EditorSidebar, OpensOnTheSourcesListWheneverThereIsFootage) {
    struct Case {
        std::size_t sources;
        SidebarPick::Kind shown;
    };
    for (const Case& c : {Case{0, SidebarPick::Kind::videos}, Case{1, SidebarPick::Kind::sources},
                          Case{2, SidebarPick::Kind::sources}}) {
        Project project;
        // The files need not exist: the sidebar goes by whether the project lists sources, not by
        // whether they can be found.
        for (std::size_t i = 0; i < c.sources; ++i)
            project.sources.push_back(Source{.path = "/nowhere/" + std::to_string(i) + ".mov", .length = 60});
        const EditorHarness harness(project);
        EXPECT_EQ(harness.editor->sidebar(), SidebarPick::of(c.shown)) << c.sources << " sources";
    }
}

TEST_F(EditorTest, UndoAndRedoToastTheStepName) {
    split();
    ASSERT_EQ(editor.history().past().size(), 1u);
    editor.undo();
    EXPECT_EQ(editor.toast(), "Undid Split");
    EXPECT_EQ(editor.project().videos[0].cuts.size(), 3u);
    editor.redo();
    EXPECT_EQ(editor.toast(), "Redid Split");
    EXPECT_EQ(editor.project().videos[0].cuts.size(), 4u);

    // Cleared first, since the toast of the last redo would otherwise hide whether this one told
    // anything.
    editor.setToast(std::nullopt);
    editor.redo();  // nothing to redo
    EXPECT_EQ(editor.toast(), std::nullopt);
}

TEST_F(EditorTest, CommittingAnEqualCopySavesAndRecordsNothing) {
    const int saves = h.saves;
    // The project is compared by value, so an equal copy is no change even though it is a
    // different object.
    editor.commit("Nothing", editor.project());
    EXPECT_EQ(h.saves, saves);
    EXPECT_TRUE(editor.history().past().empty());
}

TEST_F(EditorTest, AGroupOfThreeCommitsMakesOneStep) {
    const Project start = editor.project();
    // The three edits change the project one after the other, but history keeps only the group,
    // named "Place". One undo therefore takes back all three.
    editor.group("Place", [&] {
        rename("One", "a");
        rename("Two", "b");
        rename("Three", "c");
    });
    EXPECT_EQ(h.saves, 4);  // each commit, then the group's step
    ASSERT_EQ(editor.history().past().size(), 1u);
    EXPECT_EQ(editor.history().past()[0].name, "Place");
    editor.undo();
    EXPECT_EQ(editor.project(), start);
}

TEST_F(EditorTest, UndoWithNoStepShowsNoToast) {
    int toasts = 0;
    // Counts signals instead of reading the toast, so a toast that was told and cleared again
    // would be noticed too.
    QObject::connect(&editor, &Editor::toastChanged, [&] { ++toasts; });
    editor.undo();
    EXPECT_EQ(toasts, 0);
}

TEST_F(EditorTest, ASliderDragBecomesOneStepAfterItsLastMove) {
    for (int i = 0; i < 3; ++i) {
        editor.drag("Caption Size", [i](Project& project) { project.videos[0].title = "size " + std::to_string(i); });
        // Asks for the step 0.7 s from now, and a further move puts it off again. After the loop
        // the clock is at 1.5 s, 0.5 s past the last move at 1.0 s.
        editor.endDragSoon("Caption Size");
        h.clock.advance(0.5);
    }
    // Moves at 0, 0.5 and 1.0 s: the step comes at 1.7 s.
    EXPECT_TRUE(editor.history().past().empty());
    // 1.69 s is just short of the step, and the 0.02 s that follow take the clock to 1.71 s, just
    // past it.
    h.clock.advance(0.19);
    EXPECT_TRUE(editor.history().past().empty());
    h.clock.advance(0.02);
    ASSERT_EQ(editor.history().past().size(), 1u);
    EXPECT_EQ(editor.unfinished(), std::nullopt);
}

TEST_F(EditorTest, TheHistoryIsWrittenOnceASecondAfterTheLastChange) {
    h.finishAll();
    rename("One", "a");
    h.clock.advance(0.5);
    rename("Two", "b");
    // The changes came at 0 and 0.5 s, so the write is due at 1.5 s. This stops at 1.49 s, and the
    // next advance goes to 1.51 s.
    h.clock.advance(0.99);
    // Lets the saver finish what it has been handed. An empty file after this means that no write
    // was asked for, not that one is still under way.
    h.saver->flush();
    EXPECT_EQ(h.packageFile("undo.json"), "");
    h.clock.advance(0.02);
    h.saver->flush();
    const auto stored = ProjectPackage::readHistory(h.package);
    EXPECT_EQ(stored.past().size(), 2u);
}

TEST_F(EditorTest, ASteadyStreamOfChangesIsWrittenFiveSecondsAfterItsFirst) {
    h.finishAll();
    const auto storedSteps = [&] {
        h.saver->flush();
        // With nothing written yet there is no history to read, so that counts as no steps.
        return h.packageFile("undo.json").empty() ? 0u : ProjectPackage::readHistory(h.package).past().size();
    };
    // A change every 0.8 s: the one at 4.8 s is the last before the write at 5 s.
    for (int change = 0; change < 7; ++change) {
        // The changes come less than a second apart, so waiting for a quiet second alone would put
        // the write off to 5.8 s, a second after the last change at 4.8 s.
        rename(change % 2 == 0 ? "One" : "Two", "x" + std::to_string(change));
        h.clock.advance(0.8);
    }
    // At 5.6 s: the write came at 5 s with the seven changes made by then.
    EXPECT_EQ(storedSteps(), 7u);
    // Made at 5.6 s, after the write, so a new wait begins. A quiet second ends at 6.6 s, and the
    // two checks stand at 6.59 and 6.61 s.
    rename("Three", "y");
    h.clock.advance(0.99);
    EXPECT_EQ(storedSteps(), 7u);
    h.clock.advance(0.02);
    EXPECT_EQ(storedSteps(), 8u);
}

TEST_F(EditorTest, UndoDuringADragUndoesTheWholeDragUnderItsFirstName) {
    const Project start = editor.project();
    editor.drag("Trim", [](Project& project) { project.videos[0].cuts[0].end = 3; });
    // A drag is already open, so this goes into it and its name is not used. The cut's end goes
    // from 4 to 3 to 2, and the undo closes the drag and takes it straight back to 4.
    editor.drag("Other", [](Project& project) { project.videos[0].cuts[0].end = 2; });
    editor.undo();
    EXPECT_EQ(editor.toast(), "Undid Trim");
    EXPECT_EQ(editor.project(), start);
    EXPECT_EQ(editor.history().future().size(), 1u);
}

TEST_F(EditorTest, ClosingADragCancelsItsPendingDelayedCommit) {
    editor.drag("Size", [](Project& project) { project.videos[0].title = "x"; });
    editor.endDragSoon("Size");
    // Makes the step at once, 0.7 s before the timer would. The timer has to be dropped with it.
    editor.closeDrag();
    // A new gesture begins; the old timer must not cut it in two.
    editor.drag("Move", [](Project& project) { project.videos[0].title = "y"; });
    h.clock.advance(1.0);
    EXPECT_EQ(editor.unfinished(), "Move");
    // The one step is "Size"; "Move" is still open after the old timer's time has passed.
    EXPECT_EQ(editor.history().past().size(), 1u);
}

TEST_F(EditorTest, AnApplyDuringADragStaysWhenTheDragIsUndone) {
    editor.drag("Trim", [](Project& project) { project.videos[0].cuts[0].end = 3; });
    // A change applied this way makes no step and must not be taken into the open one. Undoing the
    // drag puts the cut's end back to 4 and leaves the language alone.
    editor.apply([](Project& project) { project.language = "fi"; });
    editor.closeDrag();
    editor.undo();
    EXPECT_EQ(editor.project().language, "fi");
    EXPECT_EQ(editor.project().videos[0].cuts[0].end, 4);
}

TEST_F(EditorTest, UndoKeepsLaneMutesAndRelinkedFiles) {
    split();
    editor.apply([](Project& project) {
        project.videos[0].look = Look();
        project.videos[0].look->mix = Mix{.muted = std::vector{Monitoring::Lane::music}};
        project.sources[0].path = "/found/footage-0.mov";
    });
    // The mute is kept inside the very video that this undo puts back. It has to be carried over
    // from the live project, since going back to the video as it was before the split would lose
    // it.
    editor.undo();
    EXPECT_EQ(editor.project().videos[0].cuts.size(), 3u);
    EXPECT_EQ(editor.project().sources[0].path, "/found/footage-0.mov");
    ASSERT_TRUE(editor.project().videos[0].look);
    EXPECT_EQ(editor.project().videos[0].look->mix->muted, std::vector{Monitoring::Lane::music});
}

TEST_F(EditorTest, StepIdentitySurvivesUndoAndRedo) {
    split();
    const auto id = editor.history().past().back().id;
    // Zero is not given to a recorded step, so it can be told from a real id.
    EXPECT_NE(id, 0u);
    editor.undo();
    // The search covers undone steps as well as done ones.
    ASSERT_NE(editor.history().find(id), nullptr);
    EXPECT_EQ(editor.history().future().back().id, id);
    editor.redo();
    EXPECT_EQ(editor.history().past().back().id, id);
}

TEST_F(EditorTest, AStepCodedOnAWorkerIsCodedAgainWhenItsPartsChangeMeanwhile) {
    int made = 0;
    const auto change = [&](Project& project) {
        // While the first copy is coded, the live project changes in a part the step changes too,
        // and a drag opens on another part.
        if (made++ == 0) {
            // The rating belongs to the clips, as does the name being coded. A step coded from the
            // first copy would be out of date, and undoing it would take the rating back too.
            editor.edit("Rate", [](Project& live) { live.clips[0].rating = 1; });
            editor.drag("Retitle", [](Project& live) { live.videos[0].title = "Drawn"; });
        }
        project.clips[1].name = "Best";
    };
    // The change is run on a copy, which is coded on a worker, and then compared with the live
    // project. It may run several times before it is final, so it has to give the same result on a
    // fresh copy.
    QCoro::waitFor(editor.editCodedAway("Name", change));

    EXPECT_EQ(made, 3);  // two copies coded, then the live project changed
    std::vector<std::string> names;
    for (const auto& step : editor.history().past()) names.push_back(step.name);
    // The open drag becomes its own step before "Name" is recorded, so the new title does not end
    // up inside the named step.
    EXPECT_EQ(names, (std::vector<std::string>{"Rate", "Retitle", "Name"}));
    EXPECT_EQ(editor.project().clips[1].name, "Best");
    editor.undo();
    EXPECT_FALSE(editor.project().clips[1].name);
    EXPECT_EQ(editor.project().clips[0].rating, 1);
    EXPECT_EQ(editor.project().videos[0].title, "Drawn");
    editor.redo();
    EXPECT_EQ(editor.project().clips[1].name, "Best");
}

TEST_F(EditorTest, PicksThatNoLongerExistAreDropped) {
    const Uuid cut = editor.project().videos[0].cuts[0].id;
    const Uuid line = Uuid::random();
    editor.setPicked(Pick::cut(cut));
    // Neither id is found in the project, yet only the shot pick is dropped after the edit; the
    // caption pick stays.
    editor.setMorePicked({Pick::caption(line), Pick::shot(Uuid::random())});
    editor.edit("Remove Cut", [&](Project& project) { project.videos[0].remove(cut); });
    EXPECT_EQ(editor.picked(), std::nullopt);
    EXPECT_EQ(editor.morePicked(), std::vector{Pick::caption(line)});
}

TEST_F(EditorTest, EachSignalIsSentOncePerOperation) {
    int held = 0, picked = 0, focus = 0, range = 0;
    QObject::connect(&editor, &Editor::heldChanged, [&] { ++held; });
    QObject::connect(&editor, &Editor::pickedClipsChanged, [&] { ++picked; });
    QObject::connect(&editor, &Editor::focusChanged, [&] { ++focus; });
    QObject::connect(&editor, &Editor::rangeChanged, [&] { ++range; });
    // The counters run over all three calls below. Sending a signal for each field touched, or
    // clearing the range a second time, would make them too high.
    editor.setRange(TimeRange{1, 2});
    editor.holdSource(editor.project().sources[0].id);
    editor.hold(editor.project().clips[0].id);
    EXPECT_EQ(held, 2);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(focus, 1);
    EXPECT_EQ(range, 2);  // set, then cleared once
    editor.hold(editor.project().clips[0].id);  // the same again: nothing to tell
    EXPECT_EQ(held, 2);
}

TEST_F(EditorTest, SetterSideEffects) {
    editor.setInspecting(Inspecting::browser);
    // Picking nothing leaves the inspector where it is. Only a real pick, as below, turns it to
    // the timeline.
    editor.setPicked(std::nullopt);
    EXPECT_EQ(editor.inspecting(), Inspecting::browser);
    editor.setPicked(Pick::caption(Uuid::random()));
    EXPECT_EQ(editor.inspecting(), Inspecting::timeline);

    editor.setSnapping(false);
    editor.setHeaders(false);
    // Preferences are written with a delay, so they are flushed before the stored values are read.
    h.preferences.flush();
    EXPECT_EQ(h.defaults.boolean("snapping"), false);
    EXPECT_EQ(h.defaults.boolean("trackHeaders"), false);

    h.finishAll();
    editor.playback().skim(2.5);
    editor.setSkimming(false);
    // Skimming has left the picture at 2.5 s. Turning it off has to show the exact frame, hence no
    // tolerance in the seek.
    EXPECT_EQ(h.videoPlayer().seeks.back().tolerance, 0);  // back at the playhead
    h.preferences.flush();
    EXPECT_EQ(h.defaults.boolean("skimming"), false);
}

TEST_F(EditorTest, AChangedSoloRemixesAndAnEqualOneDoesNot) {
    h.finishAll();
    const auto builds = h.builds.size();
    editor.setMonitoring(Monitoring{});
    EXPECT_EQ(h.builds.size(), builds);
    editor.setMonitoring(Monitoring{.soloed = {Monitoring::Lane::music}});
    ASSERT_EQ(h.builds.size(), builds + 1);
    h.finishAll();
    // The one load is from opening the video. The solo changes only the sound, so its build
    // arrives as a mix and the picture is not loaded again.
    EXPECT_EQ(h.videoPlayer().loads.size(), 1u);
    EXPECT_EQ(h.videoPlayer().mixes.size(), 1u);
}

TEST_F(EditorTest, ThePlayerDoesTheLeastTheChangeNeeds) {
    editor.edit("Add", [](Project& project) {
        project.videos[0].cuts.push_back(Cut::generated("title", 1, std::map<std::string, std::string>{{"text", "a"}}, 2));
    });
    h.finishAll();
    // Taken after the added title is built, so the counts below show only what the three edits
    // cause.
    auto& player = h.videoPlayer();
    const auto loads = player.loads.size();
    const auto builds = h.builds.size();

    // A generator's values: a new plan only.
    editor.edit("Text", [](Project& project) { project.videos[0].cuts.back().generator->values = {{{"text", "b"}}}; });
    EXPECT_EQ(h.builds.size(), builds);
    EXPECT_GT(player.redraws, 0);

    // A cut's mute: the sound only.
    editor.edit("Mute", [](Project& project) { project.videos[0].toggleMute({project.videos[0].cuts[0].id}); });
    h.finishAll();
    EXPECT_EQ(player.loads.size(), loads);
    EXPECT_EQ(player.mixes.size(), 1u);

    // A trim: a new load at the same playhead.
    editor.playback().seek(3.0);
    editor.edit("Trim", [](Project& project) { project.videos[0].cuts[0].end = 3.5; });
    h.finishAll();
    EXPECT_EQ(player.loads.size(), loads + 1);
    EXPECT_DOUBLE_EQ(editor.playback().time(), 3.0);
}

// An edit made while playing is built while play goes on: the video rebuilt takes up where play
// has got to meanwhile, rather than stepping back to where the edit was made. A video opened while
// another plays starts where it was asked to.
TEST(EditorReload, WhilePlayingTakesUpWherePlayHasGot) {
    const auto split = [](Editor& editor) {
        editor.edit("Split", [](Project& project) { project.videos[0].splitAtTime(1.0); });
    };
    struct Case {
        const char* what;
        std::function<void(Editor&)> before;  // done while paused, its build finished
        std::function<void(Editor&)> change;  // made while playing from 2 s, half a second in
        double expected;                      // the playhead half a second later, built
    };
    const std::vector<Case> cases = {
        {"a split", [](Editor&) {}, split, 3.0},
        {"an undo", split, [](Editor& editor) { editor.undo(); }, 3.0},
        {"another video opened", [](Editor&) {},
         [](Editor& editor) { editor.duplicate(editor.project().videos[0].id); }, 0},
    };
    for (const Case& c : cases) {
        EditorHarness h;
        Editor& editor = *h.editor;
        // Comes before the builds are finished, so that the undo case has its split already loaded
        // when play starts.
        c.before(editor);
        h.finishAll();
        FakeMediaPlayer& player = h.videoPlayer();
        player.becomeReady();
        editor.playback().seek(2.0);
        editor.playback().playPause();
        // Play goes from 2 to 2.5 s, where the change is made, and on to 3 s in the next half
        // second. A player stepping back to the edit would show 2.5, outside the 0.05 allowed.
        h.clock.advance(0.5);
        c.change(editor);
        h.clock.advance(0.5);
        // The build arrives only now, half a second after the change that asked for it. The fake
        // player then has to be told that it is ready once more, for the new load.
        h.finishAll();
        player.becomeReady();
        EXPECT_NEAR(editor.playback().time(), c.expected, 0.05) << c.what;
        EXPECT_NEAR(player.currentTime(), c.expected, 0.05) << c.what;
        // Play must go on after the load, also in the video that was just opened at 0.
        EXPECT_NE(player.rate(), 0) << c.what;
    }
}

TEST_F(EditorTest, ARemixThePlayerRefusesLoadsInFull) {
    // Nothing loaded yet: the player cannot swap the sound.
    editor.reloadVideo(0, true);
    // The reload asked for the sound only, as build 1, after the one from opening. The player has
    // nothing to put the new sound into, so the same build is loaded in full instead.
    h.finish(1);
    EXPECT_EQ(h.videoPlayer().loads.size(), 1u);
}

TEST_F(EditorTest, AVideoWithoutCutsEmptiesThePlayer) {
    h.finishAll();
    editor.setProblem(QString("old"));
    bool then = false;
    editor.edit("Clear", [](Project& project) { project.videos[0].cuts.clear(); });
    // Nothing is built for an empty video, so the callback is not called. The old problem goes as
    // well, since it was about a video that is no longer shown.
    editor.reloadVideo(0, false, [&] { then = true; });
    EXPECT_EQ(editor.problem(), std::nullopt);
    EXPECT_GT(h.videoPlayer().clears, 0);
    EXPECT_FALSE(then);
    EXPECT_EQ(editor.playback().span(), TimeRange{});
}

TEST_F(EditorTest, AFailedBuildTellsTheProblem) {
    // The reason given by the build is put after the editor's own sentence.
    h.finish(0, "no sound track");
    EXPECT_EQ(editor.problem(), "This video could not be played. no sound track");
}

TEST_F(EditorTest, OnlyTheLatestReloadLoads) {
    editor.reloadVideo(0, false, [] {});
    bool firstThen = false;
    editor.reloadVideo(0, false, [&] { firstThen = true; });
    bool lastThen = false;
    editor.reloadVideo(1, false, [&] { lastThen = true; });
    // Build 0 is from opening the video and 1 to 3 are from the three reloads. Only number 3 still
    // counts.
    ASSERT_EQ(h.builds.size(), 4u);
    h.finish(3);
    EXPECT_TRUE(lastThen);
    // Overtaken builds may end in any order. A late failure must not show a problem, and a late
    // success must not replace the newer video.
    h.finish(2, "late failure");
    h.finish(0);
    EXPECT_FALSE(firstThen);
    EXPECT_EQ(editor.problem(), std::nullopt);
    EXPECT_EQ(h.videoPlayer().loads.size(), 1u);
}

TEST_F(EditorTest, ARemixWhileAFullLoadIsPendingLoadsInFullWithTheNewestPlan) {
    // The first build (of the opened video) is still pending when the mute comes.
    editor.edit("Mute", [](Project& project) { project.videos[0].toggleMute({project.videos[0].cuts[0].id}); });
    ASSERT_EQ(h.builds.size(), 2u);
    h.finish(0);
    // The mute has overtaken the first build, so its result is thrown away. The player is still
    // empty, and the second build, though asked for to change the sound, has to bring the picture
    // too.
    EXPECT_TRUE(h.videoPlayer().loads.empty());
    h.finish(1);
    ASSERT_EQ(h.videoPlayer().loads.size(), 1u);
    EXPECT_EQ(h.builds[1]->request.video.cuts[0].muted, true);
}

TEST_F(EditorTest, UndoingTheStepThatMadeTheOpenVideoOpensTheFirstLeft) {
    // The new video exists only through this step. Undoing it leaves the editor open on an id that
    // is gone, and it has to choose another and build that one.
    editor.edit("New Video", [](Project& project) { project.newVideo("Third", Video::Aspect::square); });
    editor.setOpenVideo(editor.project().videos.back().id);
    editor.undo();
    EXPECT_EQ(editor.openVideo(), editor.project().videos[0].id);
    h.finishAll();
    EXPECT_EQ(h.builds.back()->request.video.id, editor.project().videos[0].id);
}

TEST_F(EditorTest, HoldingAClipThatCannotFormASpanEmptiesTheSourcePlayer) {
    editor.apply([](Project& project) {
        project.clips[0].start = 9;
        project.clips[0].end = 2;
    });
    // The harness starts with its sources marked as missing. Without this, the empty player could
    // be due to the footage instead of the clip that ends before it starts.
    editor.setMissing({});
    editor.hold(editor.project().clips[0].id);
    EXPECT_TRUE(h.sourcePlayer().loads.empty());
    // The time is in the source's own seconds, and the player opens there instead of at the start
    // of the clip.
    editor.hold(editor.project().clips[1].id, 12.0);
    EXPECT_EQ(h.sourcePlayer().loads.size(), 1u);
    EXPECT_DOUBLE_EQ(editor.source().time(), 12.0);
    EXPECT_EQ(editor.focus(), Viewer::source);
}

TEST_F(EditorTest, OpeningASourceHoldsItsOnlyClipOrListsItsClips) {
    const Uuid second = editor.project().sources[1].id;  // one clip
    editor.open(second);
    EXPECT_EQ(editor.heldClip(), editor.project().clips[1].id);
    EXPECT_EQ(editor.inspecting(), Inspecting::browser);
    const Uuid first = editor.project().sources[0].id;  // two clips
    editor.open(first);
    EXPECT_EQ(editor.sidebar(), SidebarPick::ofSource(first));
}

TEST_F(EditorTest, FramingHoldsTheClipUnderTheTimeButNotAtItsEnd) {
    const Clip& clip = editor.project().clips[0];
    // A clip takes in its start but not its end. At the end time only the source is held, and at
    // the start time the clip itself is.
    editor.frame(clip.source, clip.end);
    EXPECT_EQ(editor.heldClip(), std::nullopt);
    EXPECT_EQ(editor.heldSource(), clip.source);
    editor.frame(clip.source, clip.start);
    EXPECT_EQ(editor.heldClip(), clip.id);
    EXPECT_TRUE(editor.framing());
}

TEST_F(EditorTest, MissingSourcesHaveNoCaches) {
    const Uuid source = editor.project().sources[0].id;
    EXPECT_EQ(editor.filmstrip(source), nullptr);
    EXPECT_EQ(editor.loudness(source), nullptr);
    editor.setMissing({});
    EXPECT_NE(editor.filmstrip(source), nullptr);
    // Asking again gives the same object, so a filmstrip is made once and then kept.
    EXPECT_EQ(editor.filmstrip(source), editor.filmstrip(source));
}

TEST_F(EditorTest, AFailedMeasurementIsKeptAsAnEmptyCurveAndNotRepeated) {
    editor.setMissing({});
    const Uuid source = editor.project().sources[0].id;
    int told = 0;
    // Counts only the signals for this source, so others cannot make up for a missing one.
    QObject::connect(&editor, &Editor::loudnessChanged, [&](const Uuid& id) { told += id == source; });
    EXPECT_EQ(editor.loudness(source), nullptr);
    // The first call starts the measuring and this one comes while it runs. It must not start
    // another, which would show as a second signal below.
    EXPECT_EQ(editor.loudness(source), nullptr);
    EditorHarness::settle();
    EXPECT_EQ(told, 1);
    // A null answer means not measured yet. The failure is kept as a curve without levels, so that
    // later calls do not try again.
    ASSERT_NE(editor.loudness(source), nullptr);
    EXPECT_TRUE(editor.loudness(source)->levels.empty());
}

TEST_F(EditorTest, TitleFallsBackToTheFileNameAndStart) {
    // A copy, so that giving it an unknown source below leaves the project as it is.
    Clip clip = editor.project().clips[1];
    EXPECT_EQ(editor.title(clip), "footage-1.mov 0:10");
    clip.source = Uuid::random();
    EXPECT_EQ(editor.title(clip), "Missing 0:10");
}

// The small project with its first video renamed "Stored", and the history of that step.
std::pair<Project, History> storedRename() {
    const Project project = smallProject();
    Project renamed = project;
    renamed.videos[0].title = "Stored";
    History stored;
    // The history holds this one step, from "Video 1" to "Stored", and matches the project
    // returned with it.
    stored.record("Rename", project, renamed);
    return {renamed, stored};
}

// Keeps every worker of the shared pool busy until released, so that work queued meanwhile waits.
class BusyWorkers {
public:
    BusyWorkers() {
        // One job for each thread the pool may run, so none is left over to take work queued
        // later.
        for (int i = 0; i < Workers::pool().maxThreadCount(); ++i)
            Workers::pool().start([this] { release_.wait(); });
    }
    // A test that ends early still gives the shared pool back to the tests after it.
    ~BusyWorkers() { release(); }
    void release() {
        // Both the test and the destructor call this. Counting the latch down below zero is
        // undefined, so the second call has to do nothing.
        if (!released_) release_.count_down();
        released_ = true;
    }

private:
    // A single count is enough, however many workers wait: reaching zero lets all of them go.
    std::latch release_{1};
    bool released_ = false;
};

TEST(EditorHistory, StepsMadeBeforeTheStoredHistoryIsReadFollowItAndNothingIsOverwritten) {
    const auto [renamed, stored] = storedRename();
    // Made before the harness, so that the reading of the stored history is queued behind the
    // blocked workers.
    BusyWorkers busy;
    EditorHarness h(renamed, &stored);
    Editor& editor = *h.editor;
    editor.edit("Early", [](Project& p) { p.videos[0].title = "Early"; });
    h.clock.advance(2);  // the write is due, but the stored steps are not in yet
    h.saver->flush();
    // Only the stored step is there. Writing now would put "Early" in its place and lose "Rename",
    // so the write is held back until the read is done.
    EXPECT_EQ(ProjectPackage::readHistory(h.package).past().size(), 1u);

    // Lets the read go through. The stored step is then put before the one made meanwhile, and the
    // write that was held back follows.
    busy.release();
    EditorHarness::settle();
    ASSERT_EQ(editor.history().past().size(), 2u);
    EXPECT_EQ(editor.history().past()[0].name, "Rename");
    EXPECT_EQ(editor.history().past()[1].name, "Early");
    h.saver->flush();
    EXPECT_EQ(ProjectPackage::readHistory(h.package).past().size(), 2u);
    // The first undo goes from "Early" to "Stored", and the second crosses into the step that was
    // read from the package and reaches "Video 1".
    editor.undo();
    editor.undo();
    EXPECT_EQ(editor.project().videos[0].title, "Video 1");
}

TEST(EditorHistory, ClosingWaitsForTheReadAndWritesEverything) {
    const auto [renamed, stored] = storedRename();
    EditorHarness h(renamed, &stored);
    h.editor->edit("Early", [](Project& p) { p.videos[0].title = "Early"; });
    // The edit comes right after opening and no time has passed on the clock. Closing must not
    // leave the write to its timer, and has to read the stored step first to keep it.
    h.editor->close();
    EXPECT_EQ(ProjectPackage::readHistory(h.package).past().size(), 2u);
    EXPECT_EQ(ProjectPackage::read(h.package).videos[0].title, "Early");
}

}  // namespace
}  // namespace tarvi
