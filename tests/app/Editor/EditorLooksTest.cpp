/*
 * Checks how changes to a video's look reach the history, the saved package and the player.
 * changeLook makes a finished step, while dragLook redraws at once and leaves its step open,
 * unsaved, until something closes it. The counters of the harness for saves, builds, loads and
 * redraws show which of these a change caused, so tests note them beforehand and compare. The last
 * tests cover media copied into the package, including copies that run on workers while the main
 * thread goes on.
 */
#include <future>
#include <limits>
#include <memory>

#include "app/Editor/LookEditorTest.h"
#include "app/Editor/Workers.h"
#include "support/AwayFiles.h"

namespace tarvi {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using EditorLooksTest = LookEditorTest;

TEST_F(EditorLooksTest, ALookChangeIsOneStepEvenWhenItOnlyGivesTheVideoItsLook) {
    ASSERT_FALSE(video().look);
    // The body does nothing, but the video had no look: going from none to a default one is itself
    // a change, hence a step.
    editor.changeLook("Nothing", [](Look&, const Video&) {});
    EXPECT_EQ(steps(), std::vector<std::string>{"Nothing"});
    EXPECT_EQ(video().look, Look());

    editor.changeLook("Still Nothing", [](Look&, const Video&) {});
    EXPECT_EQ(steps().size(), 1u) << "a body that changes nothing on a video with a look makes no step";

    // The body sees the video as it was.
    editor.changeLook("Hide", [&](Look& look, const Video& before) {
        EXPECT_EQ(before.id, video().id);
        look.captions.on = false;
    });
    EXPECT_FALSE(look().captions.on);
}

TEST_F(EditorLooksTest, AnOpenDragIsRecordedBeforeTheLookStep) {
    editor.beginDrag("Move Block");
    editor.dragLook([](Look& look) { look.captions.on = false; });
    // The open drag is closed under its own name first, then the new change is recorded, so undo
    // can take them back one at a time.
    editor.changeLook("Show Again", [](Look& look, const Video&) { look.captions.on = true; });
    EXPECT_EQ(steps(), (std::vector<std::string>{"Move Block", "Show Again"}));
}

TEST_F(EditorLooksTest, ASliderIsOneStepOneSaveAndNoReload) {
    setLook(Look());  // (a video's first look gives it cue lists, which remixes its sound once)
    // Counts are taken after setLook, so that the work caused by the first look is not charged to
    // the slider.
    const auto loads = h.videoPlayer().loads.size();
    const auto builds = h.builds.size();
    const int saves = h.saves;
    const int redraws = h.videoPlayer().redraws;
    editor.beginDrag("Change Size");
    for (double size : {60.0, 70.0, 80.0}) {
        editor.dragLook([&](Look& look) { look.captions.style = CaptionStyle{.size = size}; });
        EXPECT_EQ(plan()->style.size, size) << "each move is drawn at once";
    }
    // The three moves are drawn but not saved; the one save comes with the change that ends the
    // drag.
    EXPECT_EQ(h.saves, saves);
    EXPECT_EQ(h.videoPlayer().redraws, redraws + 3);
    // It sets 80, the size the last move already gave, so it adds no second step to that of the
    // drag.
    editor.changeLook("Change Size", [](Look& look, const Video&) { look.captions.style = CaptionStyle{.size = 80}; });
    EXPECT_EQ(steps(), std::vector<std::string>{"Change Size"});
    EXPECT_EQ(h.saves, saves + 1);
    EXPECT_EQ(h.builds.size(), builds);
    EXPECT_EQ(h.videoPlayer().loads.size(), loads);
}

// The player reads no title: a rename of the open video (which may hold thousands of cuts and long
// caption lines) is saved without a new plan, a redraw or a build.
TEST_F(EditorLooksTest, RenamingTheOpenVideoLeavesThePlayerAlone) {
    // Holding this plan keeps its address from being reused, so the pointer comparison below
    // proves that it is the same plan and not an equal new one.
    const auto drawn = plan();
    const auto builds = h.builds.size();
    const int saves = h.saves;
    const int redraws = h.videoPlayer().redraws;
    editor.rename(video().id, "A new title");
    h.finishAll();
    EXPECT_EQ(video().title, "A new title");
    EXPECT_EQ(h.saves, saves + 1);
    EXPECT_EQ(plan().get(), drawn.get());
    EXPECT_EQ(h.videoPlayer().redraws, redraws);
    EXPECT_EQ(h.builds.size(), builds);
}

TEST_F(EditorLooksTest, AFiftyChangeDragBuildsNoCompositionAndSavesNothing) {
    const auto builds = h.builds.size();
    const int saves = h.saves;
    for (int i = 0; i < 50; ++i)
        editor.dragLook([i](Look& look) { look.captions.style = CaptionStyle{.y = 0.5 + i / 1000.0}; });
    // Building a composition or saving on each move would make a drag slow, so fifty moves must
    // cause neither.
    EXPECT_EQ(h.builds.size(), builds);
    EXPECT_EQ(h.saves, saves);
    EXPECT_TRUE(editor.history().past().empty());
    // No beginDrag was called, so the first dragLook opened the drag itself, under the default
    // name "Drag".
    EXPECT_EQ(editor.unfinished(), "Drag");
    // The last move has i = 49, so y = 0.5 + 49 / 1000 = 0.549.
    EXPECT_DOUBLE_EQ(*plan()->style.y, 0.549);
}

TEST_F(EditorLooksTest, ADragDrawsCaptionsInTheStoredFonts) {
    for (const std::string fonts : {"Serif Display, Sans", ""}) {
        if (fonts.empty())
            h.preferences.remove("captionFonts");
        else
            h.preferences.set("captionFonts", fonts);
        // Flipping the captions makes each pass a real change, so a new plan is drawn and must
        // pick up the fonts stored just before it.
        editor.dragLook([](Look& look) { look.captions.on = !look.captions.on; });
        EXPECT_EQ(plan()->fonts, fonts) << "unset is the empty text";
    }
}

TEST_F(EditorLooksTest, ADragKeepsTheNameItWasOpenedWith) {
    editor.beginDrag("Retime Caption");
    // dragLook joins the drag already open and does not replace its name with the default one.
    editor.dragLook([](Look& look) { look.captions.on = false; });
    EXPECT_EQ(editor.unfinished(), "Retime Caption");
}

TEST_F(EditorLooksTest, ANonFiniteResultChangesNothing) {
    const Project before = editor.project();
    const int redraws = h.videoPlayer().redraws;
    // The first NaN sits in a list item and the second in the mix, so the check has to reach into
    // the whole look. A NaN is unequal even to itself, so comparing projects to find changes could
    // not cope with one.
    editor.changeLook("Zoom", [](Look& look, const Video&) { look.shots.push_back(Shot{.zoom = nan}); });
    editor.dragLook([](Look& look) { look.mix = Mix{.music = nan}; });
    EXPECT_EQ(editor.project(), before);
    EXPECT_TRUE(steps().empty());
    // The refused drag is not even opened, so no empty step is left to close later.
    EXPECT_EQ(editor.unfinished(), std::nullopt);
    EXPECT_EQ(h.videoPlayer().redraws, redraws);
}

TEST_F(EditorLooksTest, WithoutAnOpenVideoNothingHappens) {
    editor.setOpenVideo(std::nullopt);
    const Project before = editor.project();
    editor.changeLook("Any", [](Look& look, const Video&) { look.captions.on = false; });
    editor.dragLook([](Look& look) { look.captions.on = false; });
    editor.setCaptionsOn(false);
    EXPECT_EQ(editor.project(), before);
    EXPECT_EQ(editor.unfinished(), std::nullopt);
    // With no open video there is no cut under the playhead, and the answer is empty rather than a
    // place at zero.
    EXPECT_EQ(editor.playheadOnSource(), std::nullopt);
}

TEST_F(EditorLooksTest, CaptionsAreShownAndHiddenAsNamedSteps) {
    editor.setCaptionsOn(false);
    editor.setCaptionsOn(true);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Hide Captions", "Show Captions"}));
    EXPECT_TRUE(look().captions.on);
}

TEST_F(EditorLooksTest, ThePlayheadIsPlacedOnTheSourceOfItsCut) {
    editor.playback().seek(7.5);
    // Second 7.5 of the video lies in a cut of source 1 whose source time runs 4 s ahead: 7.5 + 4
    // = 11.5.
    EXPECT_EQ(editor.playheadOnSource(), (LookPlaces::SourcePlace{source(1), 11.5}));
    editor.edit("Clear", [](Project& project) { project.videos[0].cuts.clear(); });
    EXPECT_EQ(editor.playheadOnSource(), std::nullopt);
}

TEST_F(EditorLooksTest, MediaKeptInThePackageOrToldWhyNot) {
    const Path file = chosen("whoosh.wav", "bytes");
    EXPECT_EQ(QCoro::waitFor(editor.keepMedia(file, "sounds")), "media/sounds/whoosh.wav");
    EXPECT_EQ(h.ui.beeps, 0);

    CloudFiles::use(std::make_shared<AwayFiles>(std::set<std::string>{"rain.wav"}));
    // A file not yet downloaded cannot be copied, so the result is empty, and a toast and a beep
    // tell the user why.
    EXPECT_EQ(QCoro::waitFor(editor.keepMedia(chosen("rain.wav", "drops"), "sounds")), std::nullopt);
    EXPECT_EQ(editor.toast(), "“rain.wav” is still in iCloud. It is downloading now; try again in a moment.");
    EXPECT_EQ(h.ui.beeps, 1);
}

// A chosen file, or a playbook's assets, may be gigabytes: they are copied on a worker, the main
// thread free meanwhile, and what they make is added once the copy is done, to the video it was
// chosen for.
TEST_F(EditorLooksTest, CopiesOfChosenFilesLeaveTheMainThreadFree) {
    const Path whoosh = chosen("whoosh.wav", "swish");
    const Path clip = chosen("clip.mov", "frames");
    // Every worker held until let go, so that no copy can be done before the test looks (a copy
    // found done when it is awaited goes on at once, as it should).
    const auto holdWorkers = [] {
        auto let = std::make_shared<std::promise<void>>();
        const std::shared_future<void> go = let->get_future().share();
        // One waiting job for each thread the pool may use, so a copy started afterwards has to
        // queue. They share one future, and fulfilling its promise once lets them all go.
        for (int i = 0; i < Workers::pool().maxThreadCount(); ++i) Workers::run([go] { go.wait(); });
        return let;
    };
    struct Case {
        std::string step;
        std::function<QCoro::Task<>()> start;
    };
    const Book solid = *Playbooks::find("stock.generator.solid");
    // Each start runs up to the point where it waits for its copy, and comes back with its task
    // unfinished.
    for (const auto& [step, start] : {Case{"Add Sound", [&] { return editor.addSound(whoosh, "", false); }},
                                      Case{"Add clip", [&] { return editor.addMedia(clip); }},
                                      Case{"Add Solid Colour", [&] { return editor.addOverlay(solid); }},
                                      Case{"Add Solid Colour", [&] { return editor.addGenerator(solid); }}}) {
        const auto before = steps().size();
        const auto held = holdWorkers();
        auto adding = start();
        // With the workers held no copy can be done, so a step seen here would mean that the work
        // ran on the calling thread.
        EXPECT_EQ(steps().size(), before) << step << " copied on the main thread";
        // Must come before the wait below: with the workers still blocked, the copy would have no
        // thread to run on and the wait would not end.
        held->set_value();
        QCoro::waitFor(std::move(adding));
        ASSERT_EQ(steps().size(), before + 1) << step;
        EXPECT_EQ(steps().back(), step);
    }
    const auto held = holdWorkers();
    auto late = editor.addSound(whoosh, "", false);
    // Closed while the copy is still queued. When the copy is done there is no open video to add
    // it to, so the count stays at the four steps made above.
    editor.setOpenVideo(std::nullopt);
    held->set_value();
    QCoro::waitFor(std::move(late));
    EXPECT_EQ(steps().size(), 4u) << "the video was closed before the copy was done";
}

}  // namespace
}  // namespace tarvi
