#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QProcess>
#include <QRect>
#include <QStringList>

#include "app/App/PrivateDisplay.h"
#include "app/Support/WaitFor.h"
#include "core/Format/ProjectPackage.h"
#include "support/MovieProbe.h"

namespace tarvi {
namespace {

TEST_F(PrivateDisplay, KeysDriveTheEditorInARealWindow) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_TRUE(timeAtRate(0)) << "no transport line";

    // A click on the picture of the video viewer: just left of the inspector, high in the panes.
    const int width = frameOf(window).width();
    ASSERT_GT(width, 900);
    xdotool({"mousemove", "--window", window, QString::number(width - 380), "220", "click", "1"});
    ASSERT_TRUE(waitFor([&] { return transport() && transport()->viewer == "video"; }));

    key("space");
    ASSERT_TRUE(timeAtRate(1)) << "Space did not play: the transport said \"" << transportLine() << "\", " << shown();
    ASSERT_TRUE(waitFor([&] { return transport() && transport()->time >= 0.5; })) << "the time stood still";
    key("space");
    const std::optional<double> paused = timeAtRate(0);
    ASSERT_TRUE(paused) << "Space again did not pause";
    // The pause keeps the picture on screen, which on a busy machine trails the clock by a few
    // frames: the time has moved on, if not to where the clock was.
    EXPECT_GE(*paused, 0.2);

    // L plays forward and faster again, K stops, J plays backward.
    const std::pair<const char*, double> shuttle[] = {{"l", 1}, {"l", 2}, {"k", 0}, {"j", -1}, {"k", 0}};
    for (const auto& [pressed, rate] : shuttle) {
        key(pressed);
        EXPECT_TRUE(timeAtRate(rate)) << pressed << " did not reach rate " << rate;
    }

    // An edit by its menu shortcut, then undone by Ctrl+Z: both on disk.
    ASSERT_EQ(savedCuts(), 1u);
    key("ctrl+b");
    EXPECT_TRUE(waitFor([&] { return savedCuts() == 2; })) << "Ctrl+B did not split";
    key("ctrl+z");
    EXPECT_TRUE(waitFor([&] { return savedCuts() == 1; })) << "Ctrl+Z did not undo";

    // Settings opens over the project window and Ctrl+W closes it, not the project.
    ASSERT_FALSE(openSettings(window).isEmpty()) << "Ctrl+, did not open Settings with the keys";
    key("ctrl+w");
    EXPECT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << "Ctrl+W did not close Settings";
    ASSERT_TRUE(focusReaches(window)) << "the keys did not return to the project window";

    // Ctrl+Q reaches the project window again once Settings is gone. (The status is not read: a
    // sanitizer build reports the toolkit's leftovers at exit through it.)
    key("ctrl+q");
    EXPECT_TRUE(tarvi.waitForFinished(30000)) << "Ctrl+Q did not quit";
    EXPECT_EQ(tarvi.exitStatus(), QProcess::NormalExit);
}

// An upright phone movie stored 1080 wide, as phones and vertical exports write it: its video
// opens and plays, every picture drawn, under glibc's checking allocator, which ends the program
// at the first write past a buffer it finds.
TEST_F(PrivateDisplay, AProjectOfAnUprightPhoneMovieOpensAndPlaysItsVideo) {
    makeProject(4, "1080x1920");
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's allocator must come first; its own checks stand in for glibc's.
    start();
#else
    start({{QStringLiteral("LD_PRELOAD"), QStringLiteral("libc_malloc_debug.so.0")},
           {QStringLiteral("MALLOC_CHECK_"), QStringLiteral("3")}});
#endif
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_TRUE(timeAtRate(0)) << "no transport line";
    const int width = frameOf(window).width();
    xdotool({"mousemove", "--window", window, QString::number(width - 380), "220", "click", "1"});
    ASSERT_TRUE(waitFor([&] { return transport() && transport()->viewer == "video"; }));
    key("space");
    ASSERT_TRUE(timeAtRate(1)) << "Space did not play: the transport said \"" << transportLine() << "\", " << shown();
    EXPECT_TRUE(waitFor([&] { return transport() && transport()->time >= 2; })) << "the time stood still";
    EXPECT_EQ(tarvi.state(), QProcess::Running) << "the program ended while drawing the video";
    key("ctrl+q");
    EXPECT_TRUE(tarvi.waitForFinished(30000)) << "Ctrl+Q did not quit";
    EXPECT_EQ(tarvi.exitStatus(), QProcess::NormalExit);
}

TEST_F(PrivateDisplay, TheExportSheetTakesTheKeysBackFromItsSaveDialog) {
    const auto [window, sheet] = exportSheetOfANewProject(30);
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_FALSE(sheet.isEmpty()) << "Ctrl+E did not bring the Export sheet with the keys";
    // Return runs "Export…"; the save dialog comes with the keys, and Escape cancels it.
    for (int round = 1; round <= 2; ++round) {
        key("Return");
        const QString place = newWindowWithTheKeys({window, sheet});
        ASSERT_FALSE(place.isEmpty()) << "round " << round << ": Return did not bring the save dialog with the keys";
        key("Escape");
        ASSERT_TRUE(focusReaches(sheet)) << "round " << round << ": the keys did not return to the sheet";
        EXPECT_TRUE(waitFor([&] { return !windows().contains(place); }));
    }
    key("Escape");
    EXPECT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << "Escape did not close the sheet";
    EXPECT_TRUE(focusReaches(window)) << "the keys did not return to the project window";
}

TEST_F(PrivateDisplay, EscapeStopsARunningExportAndThenClosesTheSheet) {
    const auto [window, sheet] = exportSheetOfANewProject(60);
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_FALSE(sheet.isEmpty()) << "Ctrl+E did not bring the Export sheet with the keys";
    // The progress bar makes the sheet taller while it exports: what a person sees change.
    const int idle = heightOf(sheet);
    key("Return");
    ASSERT_FALSE(newWindowWithTheKeys({window, sheet}).isEmpty()) << "no save dialog with the keys";
    // The proposed name in the folder the dialog starts in: Keys.mp4 beside the project.
    key("Return");
    ASSERT_TRUE(waitFor([&] { return exporting(); })) << "the export did not start";
    ASSERT_TRUE(focusReaches(sheet)) << "the keys did not return to the sheet";

    ASSERT_TRUE(waitFor([&] { return heightOf(sheet) > idle; })) << "the sheet shows no progress";
    key("Escape");
    EXPECT_TRUE(waitFor([&] { return !exporting(); }, 30000)) << "Escape did not stop the export";
    EXPECT_FALSE(Files::exists(folder.path() / "Keys.mp4"));
    // Idle again, with Cancel where Stop was.
    ASSERT_TRUE(waitFor([&] { return heightOf(sheet) == idle; })) << "the sheet did not return to its form";
    EXPECT_TRUE(windows().contains(sheet)) << "Escape while exporting closed the sheet";
    key("Escape");
    EXPECT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << "Escape did not close the sheet";
}

TEST_F(PrivateDisplay, AddStreamTakesAMovieFromItsDialogAndEscapeThenClosesTheSheet) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";

    // File > Add Stream… from the keyboard: the File menu opens on its first item; the arrows
    // pass New Video…, Open…, Open Recent and Add Files… (New Video from Selection is disabled).
    ASSERT_TRUE(openMenu("alt+f", window)) << "Alt+F opened no menu";
    for (int step = 0; step < 5; ++step) key("Down");
    key("Return");
    const QString sheet = newWindowWithTheKeys({window});
    ASSERT_FALSE(sheet.isEmpty()) << "Add Stream… did not bring its sheet with the keys";
    EXPECT_EQ(nameOf(sheet), "Add Stream");

    // "Choose…" has the keys first; its dialog opens in the project's folder.
    key("space");
    const QString dialog = newWindowWithTheKeys({window, sheet});
    ASSERT_FALSE(dialog.isEmpty()) << "Choose… did not bring the open dialog with the keys";
    xdotool({"type", "--delay", "20", "take.mp4"});
    key("Return");
    EXPECT_TRUE(waitFor([&] { return !windows().contains(dialog); })) << "the typed name did not reach the dialog";
    ASSERT_TRUE(focusReaches(sheet)) << "the keys did not return to the sheet";

    key("Escape");
    EXPECT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << "Escape did not close the sheet: " << shown();
}

TEST_F(PrivateDisplay, NewProjectOverTheProjectOfTheOnlyWindowOpensItInItsPlace) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    key("ctrl+n");
    const QString dialog = newWindowWithTheKeys({window});
    ASSERT_FALSE(dialog.isEmpty()) << "Ctrl+N brought no dialog with the keys";
    xdotool({"type", "--delay", "20", "Keys"});
    key("Return");
    const QString alert = newWindowWithTheKeys({window, dialog});
    ASSERT_FALSE(alert.isEmpty()) << "Return brought no question with the keys: " << shown();
    // Cancel has the keys; Tab goes on to Replace and Space presses it.
    key("Tab");
    key("space");
    const QString replaced = newWindowWithTheKeys({window, dialog, alert});
    ASSERT_FALSE(replaced.isEmpty()) << "no project window came in its place: " << shown();
    EXPECT_EQ(nameOf(replaced), "Keys");
    EXPECT_TRUE(ProjectPackage::read(package).videos.empty()) << "the project was not replaced";
    EXPECT_EQ(windows(), QStringList{replaced}) << shown();
    // The only window's Ctrl+W still ends the editor.
    key("ctrl+w");
    EXPECT_TRUE(tarvi.waitForFinished(30000)) << "Ctrl+W on the only window did not quit";
}

TEST_F(PrivateDisplay, SpacePlaysAsTheWindowOpensAndOnceASheetHasClosed) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_TRUE(timeAtRate(0)) << "no transport line";
    key("space");
    ASSERT_TRUE(timeAtRate(1)) << "Space did not play in the window just opened";
    key("space");
    ASSERT_TRUE(timeAtRate(0)) << "Space again did not pause";

    // New Video…, then Add Files… with the movie named in its dialog: each sheet, closed by
    // Escape, leaves the keys where Space plays.
    const std::pair<const char*, const char*> sheets[] = {{"ctrl+alt+n", nullptr}, {"ctrl+i", "take.mp4"}};
    for (const auto& [opening, typed] : sheets) {
        key(opening);
        QString sheet = newWindowWithTheKeys({window});
        ASSERT_FALSE(sheet.isEmpty()) << opening << " brought nothing with the keys";
        if (typed) {
            xdotool({"type", "--delay", "20", typed});
            key("Return");
            sheet = newWindowWithTheKeys({window, sheet});
            ASSERT_FALSE(sheet.isEmpty()) << "the movie chosen brought no sheet with the keys: " << shown();
        }
        key("Escape");
        ASSERT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << "Escape did not close the sheet";
        ASSERT_TRUE(focusReaches(window)) << "the keys did not return to the project window";
        key("space");
        EXPECT_TRUE(timeAtRate(1)) << "Space did not play after " << opening;
        key("space");
        ASSERT_TRUE(timeAtRate(0)) << "Space again did not pause after " << opening;
    }
}

// Space plays wherever no text is typed: on every control Tab leaves the keys on, the buttons, the
// sliders and the lists included, it plays and pauses and presses nothing.
TEST_F(PrivateDisplay, SpacePlaysOnEveryStopOfTheTabRingThatTakesNoText) {
    const QString window = projectWindowWithAStop();
    ASSERT_FALSE(window.isEmpty()) << "no project window with a control holding the keys: " << shown();
    const auto reaches = [&](double rate) {
        return waitFor([&] { return transport() && transport()->rate == rate; }, 5000);
    };
    std::vector<Stop> ring;
    int buttons = 0;
    for (int tab = 0; tab < 100; ++tab) {
        const std::optional<Stop> stop = keysMoveOn(QStringLiteral("Tab"));
        ASSERT_TRUE(stop) << "Tab " << tab + 1 << " moved the keys nowhere";
        if (!ring.empty() && *stop == ring.front()) break;
        ring.push_back(*stop);
        if (typesText(*stop)) continue;
        buttons += stop->kind.find("Button") != std::string::npos ? 1 : 0;
        key("space");
        EXPECT_TRUE(reaches(1)) << "Space did not play with the keys on " << told(*stop) << ": \"" << transportLine()
                                << "\"";
        key("space");
        ASSERT_TRUE(reaches(0)) << "Space again did not pause with the keys on " << told(*stop);
        ASSERT_TRUE(focusReaches(window)) << "Space on " << told(*stop) << " opened something: " << shown();
    }
    EXPECT_GT(buttons, 10) << "few buttons on the ring";
}

// On the screen the keys program runs on; the screen tests run it on theirs.
TEST_F(PrivateDisplay, TheCaptionStyleIsChosenByKeysAlone) { chooseACaptionStyleByKeysAlone(); }

// A person's first video, by keys alone and no pointer: from an empty project, the movie added by
// Ctrl+I and its dialog, the source held by the arrows in the browser and put in a new video by its
// key, a caption style picked in the Captions tab's gallery, and the video exported by Ctrl+E and
// its save dialog into a movie that plays.
TEST_F(PrivateDisplay, TheFirstVideoIsMadeStyledAndExportedByKeysAlone) {
    makeMovie(4);
    ASSERT_EQ(runTarvi(folder.path(), {"--new", package.string()}).status, 0);
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_TRUE(waitFor([&] { return !focusStops().empty(); })) << "no control holds the keys";

    key("ctrl+i");
    const QString choose = newWindowWithTheKeys({window});
    ASSERT_FALSE(choose.isEmpty()) << "Ctrl+I brought no dialog with the keys";
    xdotool({"type", "--delay", "20", "take.mp4"});
    key("Return");
    const QString sheet = newWindowWithTheKeys({window, choose});
    ASSERT_FALSE(sheet.isEmpty()) << "the movie chosen brought no sheet with the keys: " << shown();
    ASSERT_EQ(nameOf(sheet), "Add Files");
    // Add is the sheet's default once it has looked at the file; until then Return does nothing. A
    // Return that closed it is given time to show before another is pressed.
    ASSERT_TRUE(waitFor([&] {
        key("Return");
        return waitFor([&] { return !windows().contains(sheet); }, 1000);
    })) << "Return did not add the movie";
    ASSERT_TRUE(waitFor([&] { return ProjectPackage::read(package).sources.size() == 1; })) << "no source saved";
    ASSERT_TRUE(focusReaches(window)) << "the keys did not return to the project window";

    // The source's card, held by an arrow once Tab has reached the browser; E puts it at the end of
    // a new video, there being none.
    ASSERT_TRUE(tabTo([](const Stop& stop) { return stop.place.ends_with("/Browser"); })) << "Tab never reached the browser";
    key("Down");
    key("e");
    ASSERT_TRUE(waitFor([&] {
        const Project saved = ProjectPackage::read(package);
        return saved.videos.size() == 1 && saved.videos[0].cuts.size() == 1;
    })) << "Down and E made no video of the source";

    ASSERT_TRUE(tabTo([](const Stop& stop) { return stop.kind == "IconButton" && stop.name == "Captions"; }))
        << "Tab never reached the Captions tab";
    key("Return");
    ASSERT_TRUE(tabIntoTheStyleGallery()) << "Tab never reached the style gallery: " << shown();
    key("Right");
    key("Return");
    ASSERT_TRUE(waitFor([&] { return !savedStyle().empty(); })) << "Return applied no style";
    const std::string style = savedStyle();

    key("ctrl+e");
    const QString exportSheet = newWindowWithTheKeys({window});
    ASSERT_FALSE(exportSheet.isEmpty()) << "Ctrl+E did not bring the Export sheet with the keys: " << shown();
    key("Return");
    const QString place = newWindowWithTheKeys({window, exportSheet});
    ASSERT_FALSE(place.isEmpty()) << "Return did not bring the save dialog with the keys";
    // The name field holds the video's title: replaced by the name the test looks for.
    key("ctrl+a");
    xdotool({"type", "--delay", "20", "Keys.mp4"});
    key("Return");
    const Path exported = folder.path() / "Keys.mp4";
    ASSERT_TRUE(waitFor([&] { return Files::exists(exported) && !exporting(); }, 60000)) << "no movie exported";
    const std::string probed = probeMovie(exported);
    EXPECT_NE(probed.find("codec_name=h264"), std::string::npos) << probed;
    EXPECT_NE(probed.find("duration=4"), std::string::npos) << probed;
    EXPECT_EQ(savedStyle(), style) << "the exported video's style changed";
}

TEST_F(PrivateDisplay, AltFAndF10OpenTheMenusFromTheKeyboard) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";

    // Each menu opens on its first item: New Project… in File, About Tarvi in the first menu,
    // whose alert carries the application's name.
    const std::pair<const char*, const char*> menus[] = {{"alt+f", "New Project"}, {"F10", "Tarvi"}};
    for (const auto& [opening, first] : menus) {
        ASSERT_TRUE(openMenu(opening, window)) << opening << " opened no menu";
        key("Return");
        const QString shown = newWindowWithTheKeys({window});
        ASSERT_FALSE(shown.isEmpty()) << opening << " then Return opened nothing with the keys";
        EXPECT_EQ(nameOf(shown), first);
        key("Escape");
        EXPECT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << first << " did not close";
        ASSERT_TRUE(focusReaches(window)) << "the keys did not return to the project window";
    }
}

TEST_F(PrivateDisplay, ClosingASheetGivesTheKeysToItsOwnProjectAfterAVisitToAnother) {
    if (std::getenv("TARVI_WINDOW_MANAGER") == nullptr) GTEST_SKIP() << "Alt+Tab is the window manager's";
    const auto [first, second] = twoProjectWindows();
    ASSERT_FALSE(first.isEmpty()) << "no project window with the keys";
    ASSERT_FALSE(second.isEmpty()) << "the other project did not open by Ctrl+O with the keys: " << shown();
    ASSERT_EQ(nameOf(second), "Other");
    key("alt+Tab");
    ASSERT_TRUE(focusReaches(first)) << "Alt+Tab did not return to the first project: " << shown();

    key("ctrl+e");
    const QString sheet = newWindowWithTheKeys({first, second});
    ASSERT_FALSE(sheet.isEmpty()) << "Ctrl+E did not bring the Export sheet with the keys";
    key("alt+Tab");
    ASSERT_TRUE(focusReaches(second)) << "Alt+Tab did not go to the other project: " << shown();
    key("alt+Tab");
    ASSERT_TRUE(focusReaches(sheet)) << "Alt+Tab did not come back to the sheet: " << shown();
    key("Escape");
    ASSERT_TRUE(waitFor([&] { return !windows().contains(sheet); })) << "Escape did not close the sheet";
    EXPECT_TRUE(focusReaches(first)) << "the keys did not return to the sheet's own project: " << shown();
}

TEST_F(PrivateDisplay, TheArrowsWalkTheMenuBarWithoutATrap) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";

    // Left from the first menu goes round to the bar's last title, which opens its menu too.
    ASSERT_TRUE(openMenu("F10", window)) << "F10 opened no menu";
    const QStringList first = windows();
    key("Left");
    ASSERT_TRUE(waitFor([&] {
        const QStringList now = windows();
        return now.size() > 1 && now != first;
    })) << "Left showed no other menu: " << shown();
    // Escape closes the menu, and once more leaves the bar; the window's shortcuts work again.
    key("Escape");
    ASSERT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << "Escape did not close the menu";
    key("Escape");
    key("ctrl+e");
    const QString sheet = newWindowWithTheKeys({window});
    EXPECT_FALSE(sheet.isEmpty()) << "Ctrl+E did nothing after the bar: " << shown();
}

TEST_F(PrivateDisplay, TheKeysSwitchSettingsPanesAndEscapeClosesSettings) {
    const auto [window, settings] = settingsOfANewProject();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_FALSE(settings.isEmpty()) << "Ctrl+, did not open Settings with the keys";
    ASSERT_EQ(nameOf(settings), "General");

    // Each pane gives the window its height; its width and its left edge stay where they were.
    QRect opened, look;
    ASSERT_TRUE(waitFor([&] {
        look = std::exchange(opened, frameOf(settings));
        return !opened.isEmpty() && opened == look;
    }));
    const auto stays = [&](int change) {
        QRect frame, seen;
        const bool held = waitFor(
            [&] {
                seen = std::exchange(frame, frameOf(settings));
                return frame == seen && frame.left() == opened.left() && frame.width() == opened.width();
            },
            2000);
        EXPECT_TRUE(held) << "change " << change << ": Settings stands at " << frame.left() << ", " << frame.width()
                          << " wide; it opened at " << opened.left() << ", " << opened.width() << " wide";
    };
    // The title names the pane shown.
    const std::pair<const char*, const char*> steps[] = {
        {"ctrl+Next", "Editor"}, {"ctrl+Next", "AI"},         {"ctrl+Tab", "MCP"},    {"ctrl+Tab", "Keys"},
        {"ctrl+Tab", "General"}, {"ctrl+shift+Tab", "Keys"}, {"ctrl+Prior", "MCP"}, {"ctrl+Next", "Keys"}};
    int change = 0;
    for (const auto& [pressed, pane] : steps) {
        key(pressed);
        ASSERT_TRUE(waitFor([&, pane = pane] { return nameOf(settings) == pane; }))
            << pressed << " did not open " << pane << ": " << shown();
        stays(++change);
    }
    // On round the panes, to 25 changes: a pixel a change would be plain by then.
    const char* const round[] = {"General", "Editor", "AI", "MCP", "Keys"};
    for (std::size_t next = 0; change < 25; ++next) {
        key("ctrl+Tab");
        const char* pane = round[next % std::size(round)];
        ASSERT_TRUE(waitFor([&] { return nameOf(settings) == pane; })) << "Ctrl+Tab did not open " << pane << ": " << shown();
        stays(++change);
    }
    key("Escape");
    EXPECT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << "Escape did not close Settings";
    EXPECT_TRUE(focusReaches(window)) << "the keys did not return to the project window";
}

TEST_F(PrivateDisplay, AProjectWindowComesBackWhereItWasAfterQuit) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    const QRect placed = frameOf(window);
    // Smaller and elsewhere, as a person drags it.
    xdotool({"windowsize", window, "1200", "760"});
    xdotool({"windowmove", window, "40", "30"});
    QRect moved;
    ASSERT_TRUE(waitFor([&] {
        moved = frameOf(window);
        return moved.size() == QSize(1200, 760) && moved.topLeft() != placed.topLeft();
    })) << "the window did not move";

    key("ctrl+q");
    ASSERT_TRUE(tarvi.waitForFinished(30000)) << "Ctrl+Q did not quit";
    start();
    const QString again = projectWindow();
    ASSERT_FALSE(again.isEmpty()) << "no project window with the keys after the new start";
    EXPECT_TRUE(waitFor([&] { return frameOf(again) == moved; }, 5000))
        << "came back at " << frameOf(again).x() << "," << frameOf(again).y() << " " << frameOf(again).width() << "×"
        << frameOf(again).height() << ", not " << moved.x() << "," << moved.y();
}

}  // namespace
}  // namespace tarvi
