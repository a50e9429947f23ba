#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include <QProcess>
#include <QRect>

#include "app/App/PrivateDisplay.h"
#include "app/Support/ScreenGrab.h"
#include "app/Support/WaitFor.h"
#include "core/Format/ProjectPackage.h"

namespace tarvi {
namespace {

// The pixels of a part of the screen, as the X server shows them; empty when they cannot be read.
QByteArray screenPixels(const QRect& area) {
    QProcess grab;
    grab.start(QStringLiteral("ffmpeg"),
               {"-loglevel", "error", "-f", "x11grab", "-video_size",
                QStringLiteral("%1x%2").arg(area.width()).arg(area.height()), "-i",
                QStringLiteral("%1+%2,%3").arg(qEnvironmentVariable("DISPLAY")).arg(area.x()).arg(area.y()),
                "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"});
    if (!grab.waitForFinished(20000) || grab.exitCode() != 0) return {};
    return grab.readAllStandardOutput();
}

// Where the panes lie in a project window of the first size, in the window's coordinates: the
// sidebar at the left edge under the toolbar, the browser right of it under the source viewer.
constexpr int kToolbar = 38;
const QRect kSidebar(0, kToolbar, 180, 540);
const QPoint kBrowserBelowTheCards(600, 540);
const QRect kBrowserCards(200, 340, 650, 230);
const QPoint kAskBox(520, 180);
const QPoint kFirstCard(300, 440);

// The real-window tests of lists, menus and Tab: a suite of their own, run as its own test.
class PrivateDisplayLists : public PrivateDisplay {
protected:
    // With a clip picked, Shift+F10 and the menu's third item, New Video from Clip, walked to by
    // Down: the project once the new video of one cut is saved (it may be saved before its cut
    // is), none where a step failed, told as a failure.
    std::optional<Project> newVideoFromClipByItsMenu(const QString& window, const char* noMenu) {
        if (!openMenu("shift+F10", window)) {
            ADD_FAILURE() << noMenu << ": " << shown();
            return std::nullopt;
        }
        for (int item = 1; item <= 2; ++item) {
            if (!keyChangesTheScreen("Down")) {
                ADD_FAILURE() << "Down " << item << " moved nothing in the menu";
                return std::nullopt;
            }
        }
        key("Return");
        Project saved;
        if (!waitFor([&] {
                saved = ProjectPackage::read(package);
                return saved.videos.size() == 2 && saved.videos[1].cuts.size() == 1;
            })) {
            ADD_FAILURE() << "New Video from Clip made no video of one cut";
            return std::nullopt;
        }
        return saved;
    }
    // Clips of the project's one source, 4 s each, 5 s apart.
    void addClips(int count) {
        Project project = ProjectPackage::read(package);
        for (int i = 0; i < count; ++i) {
            Clip clip;
            clip.number = i + 1;
            clip.source = project.sources[0].id;
            clip.start = 5.0 * i;
            clip.end = clip.start + 4;
            project.clips.push_back(clip);
        }
        project.lastClip = count;
        ProjectPackage::write(project, package);
    }
    // A second source, a movie of its own added after the project's first: its own group.
    void addSecondSource() {
        const Path second = folder.path() / "second.mp4";
        TestMedia::ffmpeg("-f lavfi -i testsrc=s=320x240:r=25:d=8 -c:v libx264 -preset ultrafast -pix_fmt yuv420p '" +
                          second.string() + "'");
        ASSERT_EQ(runTarvi(folder.path(), {"--add-files", package.string(), second.string()}).status, 0);
        ASSERT_EQ(ProjectPackage::read(package).sources.size(), 2u);
    }
    // Presses a key and waits to see a part of the window change; false when it did not.
    bool keyChanges(const QString& keys, const QString& window, const QRect& part) {
        const QByteArray before = shownPart(window, part);
        key(keys);
        return !before.isEmpty() && waitFor([&] { return shownPart(window, part) != before; });
    }
    // Presses a key and waits to see the screen change (a menu's highlight moving); false when it
    // did not.
    static bool keyChangesTheScreen(const QString& keys) {
        const QImage before = grabScreen();
        key(keys);
        return !before.isNull() && waitFor([&] { return grabScreen() != before; });
    }
    std::size_t savedVideos() const { return ProjectPackage::read(package).videos.size(); }
    // A part of the window as it shows now.
    static QByteArray shownPart(const QString& window, const QRect& part) {
        return screenPixels(part.translated(frameOf(window).topLeft()));
    }
    // The snapping switch as the editor last stored it; none before it was first stored.
    static std::optional<bool> storedSnapping() {
        std::ifstream in(Path(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString()) / "tarvi" / "defaults.json");
        const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
        if (!stored.is_object() || !stored.contains("snapping") || !stored["snapping"].is_boolean()) return std::nullopt;
        return stored["snapping"].get<bool>();
    }
    // One clip over the whole of the project's one source, and a transcript of it: lines 0.6 s
    // long, 0.7 s apart, "Line 0", "Line 1" and on.
    void addTranscribedClip(int lines) {
        Project project = ProjectPackage::read(package);
        const Uuid source = project.sources[0].id;
        project.clips.push_back(Clip{.number = 1, .source = source, .start = 0, .end = project.sources[0].length});
        project.lastClip = 1;
        Transcript said;
        for (int i = 0; i < lines; ++i)
            said.lines.push_back(Line{.start = 0.7 * i, .end = 0.7 * i + 0.6, .text = "Line " + std::to_string(i)});
        project.transcripts[source] = said;
        ProjectPackage::write(project, package);
    }
    // Gives the clip cards the keys with a click below them, where a click picks nothing.
    static void clickTheBrowser(const QString& window) {
        xdotool({"mousemove", "--window", window, QString::number(kBrowserBelowTheCards.x()),
                 QString::number(kBrowserBelowTheCards.y()), "click", "1"});
    }
    // Gives the sidebar the keys with a click below its rows, where a click picks nothing.
    static void clickTheSidebar(const QString& window) {
        xdotool({"mousemove", "--window", window, "90", QString::number(kSidebar.bottom() - 30), "click", "1"});
    }
};

TEST_F(PrivateDisplayLists, TheSidebarIsWalkedByTheArrows) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    clickTheSidebar(window);
    // Each Down picks the next page: the sidebar and the browser change.
    int moved = 0;
    for (int step = 0; step < 3; ++step) {
        const QByteArray before = shownPart(window, kSidebar);
        ASSERT_FALSE(before.isEmpty()) << "the screen cannot be read";
        key("Down");
        if (waitFor([&] { return shownPart(window, kSidebar) != before; }, 3000)) ++moved;
    }
    EXPECT_EQ(moved, 3) << "Down moved the sidebar's pick " << moved << " of 3 times";
}

TEST_F(PrivateDisplayLists, AClipPickedByKeysOpensItsMenuByKeysAndMakesANewVideo) {
    makeProject();
    addClips(3);
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_EQ(savedVideos(), 1u);
    // From Sources down to Clips, whose cards take the keys with a click below them once the page
    // is seen to change.
    clickTheSidebar(window);
    const QByteArray sources = shownPart(window, kSidebar);
    ASSERT_FALSE(sources.isEmpty()) << "the screen cannot be read";
    key("Down");
    ASSERT_TRUE(waitFor([&] { return shownPart(window, kSidebar) != sources; })) << "Down did not pick Clips";
    clickTheBrowser(window);
    // The second clip, picked by keys: End to the last, Left to the one before it. The Menu key
    // opens its menu and Escape closes it.
    for (const char* step : {"End", "Left"})
        ASSERT_TRUE(keyChanges(step, window, kBrowserCards)) << step << " did not move the picked card";
    ASSERT_TRUE(openMenu("Menu", window)) << "the Menu key opened no menu: " << shown();
    key("Escape");
    ASSERT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << "Escape did not close the menu: " << shown();
    // Shift+F10 opens it again: Add to End, then New Video from Clip.
    const std::optional<Project> saved = newVideoFromClipByItsMenu(window, "Shift+F10 opened no menu");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->videos[1].cuts[0].start, 5) << "the new video is not of the second clip";
}

// The Transcript tab by real mouse events: a line dragged onto the timeline's video row adds its
// stretch of the source as a cut, and a double click on a line that is not the current one opens
// its correction field, though the first click moves the playhead and the list recentres.
TEST_F(PrivateDisplayLists, ATranscriptLineDragsOntoTheTimelineAndADoubleClickCorrectsIt) {
    makeProject();
    addTranscribedClip(40);
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_TRUE(timeAtRate(0)) << "no transport line";
    // The clip held from the Clips page, by keys; its transcript by the inspector's tab.
    clickTheSidebar(window);
    const QByteArray sources = shownPart(window, kSidebar);
    key("Down");
    ASSERT_TRUE(waitFor([&] { return shownPart(window, kSidebar) != sources; })) << "Down did not pick Clips";
    clickTheBrowser(window);
    ASSERT_TRUE(keyChanges("End", window, kBrowserCards)) << "End picked no clip";
    const std::optional<Stop> tab =
        tabTo([](const Stop& stop) { return stop.kind == "IconButton" && stop.name == "Transcript"; });
    ASSERT_TRUE(tab) << "Tab never reached the Transcript tab";
    key("Return");
    const std::optional<Stop> list = tabTo([](const Stop& stop) { return stop.kind == "TranscriptLines"; });
    ASSERT_TRUE(list) << "Tab never reached the transcript's lines";
    const std::optional<Stop> track = tabTo([](const Stop& stop) { return stop.kind == "TimelineTrack"; });
    ASSERT_TRUE(track) << "Tab never reached the timeline";
    const QPoint lines = placeOf(*list);
    // The video row, below the shots' and overlays' rows.
    const QPoint videoRow = placeOf(*track) + QPoint(300, 85);

    const auto mouse = [&](const QString& action, QPoint at) {
        xdotool({"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y())});
        if (!action.isEmpty()) xdotool({action, "1"});
    };
    // A drop on the timeline turns the inspector to the video: a click on the clip's card holds it
    // again, and one on the tab shows its transcript once more.
    const QRect inspector(lines, QSize(240, 200));
    const auto clickChanges = [&](QPoint at) {
        const QByteArray before = shownPart(window, inspector);
        mouse("click", at);
        return waitFor([&] { return shownPart(window, inspector) != before; });
    };
    const auto holdTheClipAgain = [&] { return clickChanges(kFirstCard) && clickChanges(placeOf(*tab) + QPoint(8, 8)); };
    // Pressed, moved in steps and released, as a person drags.
    for (int drag = 1; drag <= 5; ++drag) {
        if (drag > 1) {
            ASSERT_TRUE(holdTheClipAgain()) << "drag " << drag << ": the clip's transcript did not come back";
        }
        const std::size_t cuts = savedCuts();
        const QPoint from = lines + QPoint(120, 10 + 22 * (drag - 1));
        mouse("mousedown", from);
        for (int step = 1; step <= 8; ++step) mouse({}, from + (videoRow - from) * step / 8);
        mouse("mouseup", videoRow);
        ASSERT_TRUE(waitFor([&] { return savedCuts() == cuts + 1; })) << "drag " << drag << " added no cut";
        const Project saved = ProjectPackage::read(package);
        EXPECT_TRUE(std::ranges::any_of(saved.videos[0].cuts, [](const Cut& cut) {
            return std::abs(cut.end - cut.start - 0.6) < 1e-6 && std::abs(std::remainder(cut.start, 0.7)) < 1e-6;
        })) << "drag " << drag << " added no cut of one line";
        key("ctrl+z");
        ASSERT_TRUE(waitFor([&] { return savedCuts() == cuts; })) << "Ctrl+Z did not take drag " << drag << " back";
    }

    ASSERT_TRUE(holdTheClipAgain()) << "the clip's transcript did not come back";
    // Lines below the middle of the list, each away from the current line when double-clicked.
    for (int round = 1; round <= 5; ++round) {
        const QPoint at = lines + QPoint(120, 200 + 25 * round);
        xdotool({"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y()), "click", "--repeat",
                 "2", "--delay", "80", "1"});
        ASSERT_TRUE(waitFor([&] { return !focusStops().empty() && focusStops().back().kind == "GrowingField"; }))
            << "round " << round << ": the double click opened no correction field";
        const std::optional<Transport> clicked = transport();
        ASSERT_TRUE(clicked && clicked->viewer == "source") << "round " << round << ": the click held no line";
        xdotool({"type", "--delay", "20", " fixed"});
        key("Return");
        Line corrected;
        ASSERT_TRUE(waitFor([&] {
            const Project saved = ProjectPackage::read(package);
            for (const Line& line : saved.transcripts.begin()->second->lines)
                if (line.text.ends_with(" fixed") && line.text.find("fixed fixed") == std::string::npos &&
                    std::abs(line.start - clicked->time) < 0.05)
                    corrected = line;
            return !corrected.text.empty();
        })) << "round " << round << ": the line clicked, at " << clicked->time << " s, was not corrected";
    }
}

TEST_F(PrivateDisplayLists, TheSourceCardsAreWalkedByKeysAndACardsMenuOpensByKeys) {
    makeProject();
    addSecondSource();
    addClips(3);
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    // The Sources page shows first: take.mp4 (whose clips make a click open its clips page) under
    // one header, second.mp4 under another. A click below the cards gives them the keys.
    clickTheBrowser(window);
    for (const char* step : {"Down", "Down", "Up"})
        ASSERT_TRUE(keyChanges(step, window, kBrowserCards)) << step << " did not move the held card";
    keep(grabScreen(), QStringLiteral("sources-walked"));
    // Up ended on take.mp4, held whole: its menu leads with Show Clips.
    ASSERT_TRUE(openMenu("shift+F10", window)) << "Shift+F10 opened no menu: " << shown();
    keep(grabScreen(), QStringLiteral("sources-menu"));
    const QByteArray sources = shownPart(window, kBrowserCards);
    ASSERT_TRUE(keyChangesTheScreen("Down")) << "Down moved nothing in the menu";
    key("Return");
    ASSERT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << "Return did not close the menu: " << shown();
    ASSERT_TRUE(waitFor([&] { return shownPart(window, kBrowserCards) != sources; })) << "Show Clips showed no clips";
    // Its clips page has the keys: the last card picked by End, New Video from Clip by its menu.
    ASSERT_TRUE(keyChanges("End", window, kBrowserCards)) << "End picked no clip on the clips page";
    const std::optional<Project> saved = newVideoFromClipByItsMenu(window, "Shift+F10 opened no clip menu");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->videos[1].cuts[0].source, saved->sources[0].id) << "the new video is not of take.mp4";
}

TEST_F(PrivateDisplayLists, TabAndShiftTabLeaveTheAskBox) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    // The last page, the Toolkit, leads with the Ask box; a click in it to write.
    clickTheSidebar(window);
    key("End");
    xdotool({"mousemove", "--window", window, QString::number(kAskBox.x()), QString::number(kAskBox.y()), "click", "1"});
    xdotool({"type", "--delay", "20", "cut"});
    // Out of the box, N is the editor's again: it switches snapping. Tab leaves forwards; back in,
    // Shift+Tab leaves backwards.
    for (const char* leaving : {"Tab", "shift+Tab"}) {
        const std::optional<bool> was = storedSnapping();
        key(leaving);
        key("n");
        EXPECT_TRUE(waitFor([&] { return storedSnapping() && storedSnapping() != was; }, 5000))
            << leaving << " left the keys in the Ask box";
        key("shift+Tab");
    }
}

}  // namespace
}  // namespace tarvi
