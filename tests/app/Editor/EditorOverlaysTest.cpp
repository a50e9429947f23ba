/*
 * Checks how overlays are added, moved, stretched, updated and removed on the open video. Adding
 * takes a time in the video, or the playhead if none is given, and stores it as a place on the
 * source of the cut found there, so most checks convert between the two. In the fixture's video,
 * source time equals video time in the first cut, is 4 s ahead in the cut around second 7, and 8 s
 * ahead in the one around second 13.
 */
#include <limits>

#include "app/Editor/LookEditorTest.h"
#include "platform/system/Folders.h"

namespace tarvi {
namespace {

using EditorOverlaysTest = LookEditorTest;

Book book(std::optional<std::string> kind, std::optional<double> length, std::optional<bool> mute = std::nullopt) {
    Playbook playbook;
    playbook.id = "mine.flash";
    playbook.kind = std::move(kind);
    playbook.name = "Flash";
    playbook.version = 4;
    playbook.length = length;
    playbook.mute = mute;
    return Book{.playbook = playbook};
}

TEST_F(EditorOverlaysTest, APlaybookIsLaidOverTheRestOfTheVideo) {
    struct Case {
        std::optional<double> own;
        double time;
        double length;
    };
    // The video is 18 s long.
    for (const auto& [own, time, length] :
         {Case{3, 17, 1}, Case{3, 17.9, 0.2}, Case{0.1, 2, 0.2}, Case{std::nullopt, 2, 3}}) {
        QCoro::waitFor(editor.addOverlay(book(std::nullopt, own), time));
        const Overlay& added = look().overlays.back();
        EXPECT_NEAR(added.length, length, 1e-9) << time;
        // The overlay just added becomes the pick, ready to be changed.
        EXPECT_EQ(editor.picked(), Pick::overlay(added.id));
    }
    const Overlay& last = look().overlays.back();
    EXPECT_EQ(last.playbook, "mine.flash");
    EXPECT_EQ(last.version, 4);
    EXPECT_EQ(last.source, source(0));
    EXPECT_DOUBLE_EQ(last.at, 2);
    EXPECT_EQ(last.mute, std::nullopt);
    EXPECT_EQ(steps(), std::vector<std::string>(4, "Add Flash"));
    EXPECT_TRUE(Files::exists(h.package / "playbooks" / "mine.flash@4.tvplay"));
}

TEST_F(EditorOverlaysTest, GeneratorsAreLaidOverAndMuteIsKept) {
    // No time is passed below, so the playhead is used: second 7 falls on source 1 at 7 + 4 = 11.
    editor.playback().seek(7);
    QCoro::waitFor(editor.addOverlay(book("generator", 2, true)));
    const Overlay& added = look().overlays.at(0);
    EXPECT_EQ(added.source, source(1));
    EXPECT_DOUBLE_EQ(added.at, 11);
    EXPECT_EQ(added.mute, true);
}

TEST_F(EditorOverlaysTest, ALayoutPlaybookBecomesAShotAtItsTime) {
    // The kind "layout" makes a shot instead of an overlay, and the playhead moves to the given
    // time. The shot is stored in source time: 12.5 + 8 = 20.5.
    QCoro::waitFor(editor.addOverlay(book("layout", std::nullopt), 12.5));
    EXPECT_DOUBLE_EQ(editor.playback().time(), 12.5);
    EXPECT_EQ(steps(), std::vector<std::string>{"Cut to Flash"});
    EXPECT_TRUE(look().overlays.empty());
    ASSERT_EQ(look().shots.size(), 1u);
    EXPECT_DOUBLE_EQ(look().shots[0].at, 20.5);
    EXPECT_EQ(look().shots[0].playbook, "mine.flash");
}

TEST_F(EditorOverlaysTest, NoCutsOrNoVideo) {
    // A video without cuts has no source to anchor an overlay to, so both ways of adding one are
    // refused with a beep.
    editor.edit("Clear", [](Project& project) { project.videos[0].cuts.clear(); });
    QCoro::waitFor(editor.addOverlay(book(std::nullopt, 3), 1));
    QCoro::waitFor(editor.addMedia(chosen("clip.mov", "frames")));
    EXPECT_EQ(editor.toast(), "Open a video with cuts first");
    EXPECT_EQ(h.ui.beeps, 2);

    editor.setOpenVideo(std::nullopt);
    QCoro::waitFor(editor.addOverlay(book(std::nullopt, 3), 1));
    EXPECT_EQ(h.ui.beeps, 2) << "without a video a playbook is dropped silently";
    QCoro::waitFor(editor.addMedia(chosen("clip.mov", "frames")));
    EXPECT_EQ(h.ui.beeps, 3);
    EXPECT_EQ(steps(), std::vector<std::string>{"Clear"});
}

TEST_F(EditorOverlaysTest, APictureIsKeptAndDrawnByTheStockPicturePlaybook) {
    const Path clip = chosen("clip.mov", "frames");
    QCoro::waitFor(editor.addMedia(clip));
    // The same file is added twice: two overlays, but both name one copy in the package, which
    // holds a single picture at the end.
    QCoro::waitFor(editor.addMedia(clip));
    ASSERT_EQ(look().overlays.size(), 2u);
    for (const Overlay& overlay : look().overlays) {
        EXPECT_EQ(overlay.playbook, "stock.generator.picture");
        EXPECT_EQ(overlay.values, (std::map<std::string, std::string>{{"media", "media/pictures/clip.mov"}}));
        EXPECT_DOUBLE_EQ(overlay.length, 4);
        EXPECT_EQ(overlay.mute, std::nullopt);
    }
    EXPECT_EQ(steps(), (std::vector<std::string>{"Add clip", "Add clip"}));
    EXPECT_EQ(Folders::entries(h.package / "media" / "pictures").size(), 1u);
}

TEST_F(EditorOverlaysTest, DraggingPlacesAndStretches) {
    const Overlay overlay{.playbook = "mine.flash", .version = 1, .source = source(1), .at = 12, .length = 3};
    setLook(Look{.overlays = {overlay}});
    struct Case {
        std::optional<double> start;
        std::optional<double> length;
        Uuid source;
        double at;
        double lasts;
    };
    // Traced in order, each case starting from the last. A length of 0.05 is raised to 0.2 and the
    // place stays. A start of -4 is held at 0, on source 0, keeping the 0.2. A start of 13.5
    // becomes 13.5 + 8 = 21.5, with length 5. A NaN start rejects the whole move, so the valid
    // length of 1 is not taken either.
    for (const auto& [start, length, onSource, at, lasts] :
         {Case{std::nullopt, 0.05, source(1), 12, 0.2}, Case{-4, std::nullopt, source(0), 0, 0.2},
          Case{13.5, 5, source(0), 21.5, 5}, Case{std::numeric_limits<double>::quiet_NaN(), 1, source(0), 21.5, 5}}) {
        editor.dragOverlay(overlay.id, start, length);
        EXPECT_EQ(look().overlays[0].source, onSource);
        EXPECT_DOUBLE_EQ(look().overlays[0].at, at);
        EXPECT_DOUBLE_EQ(look().overlays[0].length, lasts);
    }
    editor.closeDrag();
    // The moves above form one drag, recorded as one step when it is closed.
    EXPECT_EQ(steps(), std::vector<std::string>{"Drag"});

    editor.edit("Clear", [](Project& project) { project.videos[0].cuts.clear(); });
    // With no cuts the start of 1 cannot be turned into a source place, so the old one is kept and
    // only the length of 2 is applied.
    editor.dragOverlay(overlay.id, 1, 2);
    EXPECT_EQ(look().overlays[0].source, source(0)) << "no cuts: only the length";
    EXPECT_DOUBLE_EQ(look().overlays[0].length, 2);
}

TEST_F(EditorOverlaysTest, ItemStepsAndUpdates) {
    const Overlay gone{.playbook = "deleted.from.library", .version = 1, .source = source(0), .length = 3};
    const Overlay hearts{.playbook = "stock.hearts", .version = 0, .source = source(0), .length = 3};
    setLook(Look{.overlays = {gone, hearts}});
    // Nothing in the library to update to, so the overlay keeps its version and no step is made.
    QCoro::waitFor(editor.updateOverlay(gone.id));
    EXPECT_TRUE(steps().empty()) << "a playbook no longer in the library";
    // Version 0 differs from the library's, so the overlay moves to the version found there.
    QCoro::waitFor(editor.updateOverlay(hearts.id));
    EXPECT_EQ(look().overlays[1].version, Playbooks::find("stock.hearts")->version());
    editor.changeOverlay(hearts.id, "Change Size", [](Overlay& overlay) { overlay.stretch = true; });
    editor.removeOverlay(gone.id);
    EXPECT_EQ(look().overlays.size(), 1u);
    // Hearts was second; with the first overlay removed it is now at index 0.
    EXPECT_EQ(look().overlays[0].stretch, true);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Update Playbook", "Change Size", "Remove Overlay"}));
}

}  // namespace
}  // namespace tarvi
