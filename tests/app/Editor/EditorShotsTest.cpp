/*
 * Drives the editor through cutting to a layout, punching in and out and changing single shots,
 * then checks the look, the pick and the steps that come out. A playhead time is turned into a
 * moment in a source, and the shot is kept at that moment. The look, the playhead and the steps
 * carry over from call to call within a test, so the order of seeks, cuts and drags matters.
 * setLook gives a known starting look and adds nothing to what steps() returns.
 */
#include "app/Editor/LookEditorTest.h"
#include "app/Editor/Preferences.h"
#include "app/Support/WaitFor.h"
#include "core/Format/LookJson.h"
#include "platform/json/Json.h"

namespace tarvi {
namespace {

using EditorShotsTest = LookEditorTest;

// The name is what the step is called after, as in "Cut to Corner Cam", while the id and version
// name the copy in the package. The version may be left out to check what the shot gets then.
Book layoutBook(std::string id, std::optional<std::int64_t> version) {
    Playbook playbook;
    playbook.id = std::move(id);
    playbook.kind = "layout";
    playbook.name = "Corner Cam";
    playbook.version = version;
    return Book{.playbook = playbook};
}

TEST_F(EditorShotsTest, CuttingChangesTheShotAtTheSameMomentOrAddsOne) {
    setLook(Look{.shots = {Shot{.source = source(0), .at = 0}}});
    struct Case {
        double playhead;
        Shot::Layout layout;
        std::size_t shots;
        std::vector<std::string> steps;
    };
    // The playhead stands on frames: a frame after the shot is its moment; two frames after,
    // another.
    for (const auto& [playhead, layout, shots, names] :
         {Case{1.0 / 30, Shot::Layout::face, 1, {"Cut to Face"}}, Case{1.0 / 30, Shot::Layout::face, 1, {"Cut to Face"}},
          Case{2.0 / 30, Shot::Layout::content, 2, {"Cut to Face", "Cut to Content"}}}) {
        // The look is set once, before the loop, so the cases build on each other. The repeated
        // first case cuts to the layout the shot already has and leaves no second step. Two frames
        // on, at 2/30 s, the shot at 0 is no longer the same moment and a second one is added.
        editor.playback().seek(playhead);
        editor.cutTo(layout);
        EXPECT_EQ(look().shots.size(), shots) << playhead;
        EXPECT_EQ(steps(), names) << playhead;
        EXPECT_EQ(editor.picked(), Pick::shot(look().shots.back().id));
    }
    EXPECT_EQ(look().shots[0].layout, Shot::Layout::face);
    EXPECT_DOUBLE_EQ(look().shots[1].at, 2.0 / 30);
}

TEST_F(EditorShotsTest, CuttingChangesOnlyTheLayoutOfTheShotAtThePlayheadAndPicksIt) {
    const Shot framed{.source = source(0), .at = 1, .layout = Shot::Layout::split, .zoom = 1.6, .focus = 0.3,
                      .move = "pan-right", .ease = "snap", .split = 0.6, .transition = "whip",
                      .values = {{{"size", "1"}}}};
    const Shot later{.source = source(0), .at = 3};
    struct Case {
        const char* what;
        double playhead;
        Shot::Layout layout;
    };
    // The shot at the playhead comes first in the look; the one after it was made later.
    for (const auto& [what, playhead, layout] : {
             Case{"at the shot's moment", 1, Shot::Layout::face},
             Case{"a frame after it", 1 + 1.0 / 30, Shot::Layout::content},
         }) {
        setLook(Look{.shots = {framed, later}});
        editor.playback().seek(playhead);
        editor.cutTo(layout);
        ASSERT_EQ(look().shots.size(), 2u) << what;
        // Starts from the whole framed shot and changes only the layout, so zoom, focus, move,
        // ease, split, transition and values must all come through the cut untouched.
        Shot expected = framed;
        expected.layout = layout;
        // As JSON, so that a failure shows which fields differ.
        EXPECT_EQ(encode(look().shots[0]), encode(expected)) << what;
        EXPECT_EQ(look().shots[1], later) << what;
        const auto picked = editor.picked();
        ASSERT_TRUE(picked && picked->kind == Pick::Kind::shot) << what;
        // Compares text rather than ids, so that a wrong pick of the later shot is named as such
        // in the failure.
        EXPECT_EQ(picked->id == later.id ? "the later shot" : picked->id.text(), framed.id.text()) << what;
    }
}

TEST_F(EditorShotsTest, CuttingToAPlaybookCopiesItAndABuiltInLayoutClearsIt) {
    editor.playback().seek(7);
    editor.cutTo(Shot::Layout::split, layoutBook("mine.corner", std::nullopt));
    ASSERT_EQ(look().shots.size(), 1u);
    Shot shot = look().shots[0];
    // Playhead 7 falls in a cut of the second source, 4 s further on in that source's own time: 7
    // becomes 11.
    EXPECT_EQ(shot.source, source(1));
    EXPECT_DOUBLE_EQ(shot.at, 11);
    EXPECT_EQ(shot.playbook, "mine.corner");
    // A playbook without a version is stored as version 1, in the shot as well as in the folder
    // name of its copy.
    EXPECT_EQ(shot.version, 1);
    // Copied on a worker, after the step.
    EXPECT_TRUE(waitFor([&] { return Files::exists(h.package / "playbooks" / "mine.corner@1.tvplay" / "playbook.json"); }));

    // The playhead has not moved, so this changes the same shot. Its playbook and version must go
    // together, or the shot would still point at the layout it was cut away from.
    editor.cutTo(Shot::Layout::face);
    shot = look().shots[0];
    EXPECT_EQ(shot.layout, Shot::Layout::face);
    EXPECT_EQ(shot.playbook, std::nullopt);
    EXPECT_EQ(shot.version, std::nullopt);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Cut to Corner Cam", "Cut to Face"}));
}

TEST_F(EditorShotsTest, APlaybookThatCannotBeCopiedIsToldAfterTheStep) {
    // The copy fails later, on a worker. By then the cut is already a step, and it stays in the
    // look with the id it was given.
    editor.cutTo(Shot::Layout::split, layoutBook("../escape", 2));
    EXPECT_EQ(steps(), std::vector<std::string>{"Cut to Corner Cam"});
    EXPECT_EQ(look().shots[0].playbook, "../escape");
    // The failure comes back from the worker, so the beep has to be waited for.
    EXPECT_TRUE(waitFor([&] { return h.ui.beeps == 1; }));
    EXPECT_TRUE(editor.toast());
}

TEST_F(EditorShotsTest, CuttingWithoutCutsIsRefused) {
    editor.edit("Clear", [](Project& project) { project.videos[0].cuts.clear(); });
    editor.cutTo(Shot::Layout::face);
    EXPECT_EQ(editor.toast(), "Open a video with cuts first");
    EXPECT_EQ(h.ui.beeps, 1);
    EXPECT_EQ(steps(), std::vector<std::string>{"Clear"});
    // The beep count is still 1 from the refused cut, so a second beep from the punch would show
    // here.
    editor.punch();
    EXPECT_EQ(h.ui.beeps, 1) << "a punch without cuts says nothing";
}

TEST_F(EditorShotsTest, PunchingInAndOutAtThePlayhead) {
    editor.playback().seek(3);
    // With no shot to follow, a punch adds one with the split layout. The second punch at the same
    // playhead finds that shot and sets its zoom back to 1.0 instead of adding another.
    editor.punch();
    ASSERT_EQ(look().shots.size(), 1u);
    EXPECT_EQ(look().shots[0].layout, Shot::Layout::split);
    EXPECT_DOUBLE_EQ(look().shots[0].zoom, 1.3);
    editor.punch();
    ASSERT_EQ(look().shots.size(), 1u);
    EXPECT_DOUBLE_EQ(look().shots[0].zoom, 1.0);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Punch In", "Punch Out"}));
}

TEST_F(EditorShotsTest, ThePunchInZoomComesFromTheSetting) {
    // A stored zoom of 1.0 would not zoom at all, so the punch uses 1.3 instead; 1.6 is taken as
    // it is.
    for (const auto& [stored, zoom] : std::vector<std::pair<double, double>>{{1.0, 1.3}, {1.6, 1.6}}) {
        h.preferences.set("punchZoom", stored);
        // Without an empty look the second round would find the shot zoomed by the first and punch
        // out.
        setLook(Look());
        editor.punch();
        EXPECT_DOUBLE_EQ(look().shots.at(0).zoom, zoom) << stored;
    }
}

TEST_F(EditorShotsTest, APunchFollowsTheShotInForce) {
    struct Case {
        double zoom;
        double punched;
    };
    // The two cases stand on either side of the limit. A zoom of 1.05 still counts as not punched
    // in and goes to 1.3, while 1.06 counts as punched in and goes back to 1.0.
    for (const auto& [zoom, punched] : {Case{1.05, 1.3}, Case{1.06, 1.0}}) {
        setLook(Look{.shots = {Shot{.source = source(0), .at = 1, .layout = Shot::Layout::face, .zoom = zoom}}});
        editor.playback().seek(4);
        editor.punch();
        ASSERT_EQ(look().shots.size(), 2u);
        EXPECT_EQ(look().shots[1].layout, Shot::Layout::face);
        EXPECT_DOUBLE_EQ(look().shots[1].zoom, punched) << zoom;
    }
    // A stretch drawn by a layout playbook keeps it, without the shot's own values and focus.
    setLook(Look{.shots = {Shot{.source = source(0), .at = 1, .zoom = 1, .focus = 0.2, .split = 0.6,
                                .playbook = "stock.layout.corner", .version = 2, .values = {{{"size", "1"}}}}}});
    editor.punch();
    const Shot punched = look().shots[1];
    EXPECT_EQ(punched.playbook, "stock.layout.corner");
    EXPECT_EQ(punched.version, 2);
    EXPECT_EQ(punched.split, 0.6);
    EXPECT_EQ(punched.focus, std::nullopt);
    EXPECT_EQ(punched.values, std::nullopt);
}

TEST_F(EditorShotsTest, ShotItemCommands) {
    const Shot first{.source = source(0), .at = 1};
    const Shot second{.source = source(0), .at = 3};
    // The first shot is in the list twice under one id, to tell commands that stop at the first
    // match from those that take all.
    setLook(Look{.shots = {first, second, first}});
    editor.changeShot(first.id, "Zoom", [](Shot& shot) { shot.zoom = 2; });
    EXPECT_EQ(look().shots[0].zoom, 2);
    EXPECT_EQ(look().shots[2].zoom, 1) << "only the first with the id";

    editor.moveShot(second.id, 13);
    // Time 13 lies in a cut of the first source, at 21 s of it. The moved shot keeps its place in
    // the list, which is not sorted again by time.
    EXPECT_EQ(look().shots[1].source, source(0));
    EXPECT_DOUBLE_EQ(look().shots[1].at, 21);
    editor.moveShot(second.id, -2);
    EXPECT_DOUBLE_EQ(look().shots[1].at, 0) << "a negative time is the video's start";
    EXPECT_EQ(editor.unfinished(), "Drag");
    // Both moves belong to one open drag, which becomes a single step here.
    editor.closeDrag();

    // Removing takes both shots with the id, so three become one, unlike changeShot.
    editor.removeShot(first.id);
    EXPECT_EQ(look().shots.size(), 1u);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Zoom", "Drag", "Remove Shot"}));

    editor.edit("Clear", [](Project& project) { project.videos[0].cuts.clear(); });
    editor.moveShot(second.id, 1);
    EXPECT_EQ(editor.unfinished(), std::nullopt) << "without cuts a shot cannot move";
}

}  // namespace
}  // namespace tarvi
