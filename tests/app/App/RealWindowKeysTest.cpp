#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <QProcess>
#include <QRect>
#include <QStringList>

#include "app/Support/WaitFor.h"
#include "core/Format/ProjectPackage.h"
#include "support/RunTarvi.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {
namespace {

// The built program in a real X window, driven by real key and pointer events (xdotool, through
// the XTest extension, as a keyboard and a mouse would send them). What it did is read from the
// project it saves and from its transport log (TARVI_TEST_TRANSPORT_LOG). Runs under
// tests/support/private-display, skipped otherwise.
class PrivateDisplay : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("TARVI_PRIVATE_DISPLAY") == nullptr) GTEST_SKIP() << "needs tests/support/private-display";
    }
    void TearDown() override {
        if (tarvi.state() == QProcess::NotRunning) return;
        tarvi.kill();
        tarvi.waitForFinished();
    }

    // A project of one video, "Keys": one cut over the whole of a movie of that many seconds and
    // that picture size.
    void makeProject(int seconds = 30, const std::string& size = "320x240") {
        const std::string length = std::to_string(seconds);
        TestMedia::ffmpeg("-f lavfi -i testsrc2=s=" + size + ":r=25:d=" + length + " -f lavfi -i sine=d=" + length +
                          " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest '" + movie.string() + "'");
        ASSERT_EQ(runTarvi(folder.path(), {"--new", package.string()}).status, 0);
        ASSERT_EQ(runTarvi(folder.path(), {"--add-files", package.string(), movie.string()}).status, 0);
        Project project = ProjectPackage::read(package);
        ASSERT_EQ(project.sources.size(), 1u);
        Video video;
        video.number = 1;
        video.title = "Keys";
        video.cuts.push_back(Cut{.source = project.sources[0].id, .start = 0, .end = project.sources[0].length});
        project.videos.push_back(video);
        ProjectPackage::write(project, package);
    }

    void start(const std::map<QString, QString>& more = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : more) environment.insert(name, value);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("TARVI_TEST_TRANSPORT_LOG"), QString::fromStdString(log.string()));
        tarvi.setProcessEnvironment(environment);
        // The file dialogs start in the project's folder, where the test's files are.
        tarvi.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        tarvi.setProcessChannelMode(QProcess::ForwardedChannels);
        tarvi.start(QString::fromStdString(tarviBinary()), {QStringLiteral("--open"), QString::fromStdString(package.string())});
        ASSERT_TRUE(tarvi.waitForStarted());
    }

    // What xdotool printed; empty when it failed.
    static QString xdotool(const QStringList& arguments) {
        QProcess run;
        run.start(QStringLiteral("xdotool"), arguments);
        if (!run.waitForFinished(10000) || run.exitCode() != 0) return {};
        return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    }
    // The program's titled windows now mapped on the screen (tooltips and menus have no title).
    // None once it has exited: xdotool takes process 0 for any process.
    QStringList windows() const {
        if (tarvi.state() != QProcess::Running) return {};
        return xdotool({"search", "--onlyvisible", "--pid", QString::number(tarvi.processId()), "--name", "."})
            .split(u'\n', Qt::SkipEmptyParts);
    }
    static void key(const QString& keys) { xdotool({"key", keys}); }
    // Without a window manager a window takes the keys only once it has asked the server for the
    // focus, which a slow build does well after the window is mapped.
    static bool focusReaches(const QString& window) {
        return waitFor([&] { return xdotool({"getwindowfocus"}) == window; });
    }
    // The one project window, once it has the keys; empty when it did not come.
    QString projectWindow() {
        QString window;
        waitFor([&] {
            const QStringList shown = windows();
            if (shown.size() == 1) window = shown.front();
            return !window.isEmpty();
        });
        return !window.isEmpty() && focusReaches(window) ? window : QString();
    }
    // The window of ours that took the keys and is none of those already known; empty when none did.
    // Starts the editor on a project of that many seconds of footage and presses Ctrl+E: the
    // project window and the Export sheet, each empty where it did not come with the keys.
    std::pair<QString, QString> exportSheetOfANewProject(int seconds) {
        makeProject(seconds);
        start();
        const QString window = projectWindow();
        if (window.isEmpty()) return {};
        key("ctrl+e");
        return {window, newWindowWithTheKeys({window})};
    }

    QString newWindowWithTheKeys(const QStringList& known) const {
        QString focused;
        waitFor([&] {
            focused = xdotool({"getwindowfocus"});
            return !known.contains(focused) && windows().contains(focused);
        });
        return !known.contains(focused) && windows().contains(focused) ? focused : QString();
    }
    static QString nameOf(const QString& window) { return xdotool({"getwindowname", window}); }
    // The program's windows by name, and the one with the keys, for a failure's message.
    std::string shown() const {
        std::string names;
        for (const QString& each : windows()) names += "\"" + nameOf(each).toStdString() + "\" ";
        const QStringList all =
            xdotool({"search", "--onlyvisible", "--pid", QString::number(tarvi.processId())}).split(u'\n', Qt::SkipEmptyParts);
        return names + "(" + std::to_string(all.size()) + " shown in all) with the keys: \"" +
               nameOf(xdotool({"getwindowfocus"})).toStdString() + "\"";
    }
    // Opens a menu with the keys given and waits for it to show, as a person waits to see it.
    bool openMenu(const QString& keys, const QString& window) {
        key(keys);
        return waitFor([&] { return windows().size() > 1 && windows().contains(window); });
    }
    // The window's place and size on the screen; empty when they cannot be read.
    static QRect frameOf(const QString& window) {
        std::map<QString, int> fields;
        for (const QString& field : xdotool({"getwindowgeometry", "--shell", window}).split(u'\n'))
            if (const qsizetype equals = field.indexOf(u'='); equals > 0) fields[field.left(equals)] = field.mid(equals + 1).toInt();
        return {fields["X"], fields["Y"], fields["WIDTH"], fields["HEIGHT"]};
    }
    static int heightOf(const QString& window) { return frameOf(window).height(); }
    // Whether a hidden partial movie lies in the folder: an export is writing.
    bool exporting() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with(".Keys.mp4.")) return true;
        return false;
    }

    // The transport's last line: the viewer with the keys, the rate and the time.
    struct Transport {
        std::string viewer;
        double rate = 0;
        double time = 0;
    };
    std::optional<Transport> transport() const {
        std::ifstream in(log);
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        Transport now;
        char viewer[16] = {};
        if (std::sscanf(last.c_str(), "%15s rate %lf time %lf", viewer, &now.rate, &now.time) != 3) return std::nullopt;
        now.viewer = viewer;
        return now;
    }
    // Waits for the transport to reach the rate; its time then.
    std::optional<double> timeAtRate(double rate) {
        std::optional<Transport> now;
        const bool reached = waitFor([&] {
            now = transport();
            return now && now->rate == rate;
        });
        return reached ? std::optional(now->time) : std::nullopt;
    }
    std::size_t savedCuts() const {
        const Project saved = ProjectPackage::read(package);
        return saved.videos.empty() ? 0 : saved.videos[0].cuts.size();
    }

    TemporaryFolder folder;
    Path movie = folder.path() / "take.mp4";
    Path package = folder.path() / "Keys.tvproj";
    Path log = folder.path() / "transport.log";
    QProcess tarvi;
};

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
    ASSERT_TRUE(timeAtRate(1)) << "Space did not play";
    ASSERT_TRUE(waitFor([&] { return transport() && transport()->time >= 0.5; })) << "the time stood still";
    key("space");
    const std::optional<double> paused = timeAtRate(0);
    ASSERT_TRUE(paused) << "Space again did not pause";
    EXPECT_GE(*paused, 0.5);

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
    key("ctrl+comma");
    // Settings may map more than one window on its way up: the one that takes the keys is it.
    ASSERT_TRUE(waitFor([&] {
        const QString focused = xdotool({"getwindowfocus"});
        return focused != window && windows().contains(focused);
    })) << "Ctrl+, did not open Settings with the keys";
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
    start({{QStringLiteral("LD_PRELOAD"), QStringLiteral("libc_malloc_debug.so.0")},
           {QStringLiteral("MALLOC_CHECK_"), QStringLiteral("3")}});
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_TRUE(timeAtRate(0)) << "no transport line";
    const int width = frameOf(window).width();
    xdotool({"mousemove", "--window", window, QString::number(width - 380), "220", "click", "1"});
    ASSERT_TRUE(waitFor([&] { return transport() && transport()->viewer == "video"; }));
    key("space");
    ASSERT_TRUE(timeAtRate(1)) << "Space did not play";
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
    makeProject();
    ASSERT_EQ(runTarvi(folder.path(), {"--new", (folder.path() / "Other.tvproj").string()}).status, 0);
    start();
    const QString first = projectWindow();
    ASSERT_FALSE(first.isEmpty()) << "no project window with the keys";
    // The other project by File > Open…, its name typed into the dialog.
    key("ctrl+o");
    const QString dialog = newWindowWithTheKeys({first});
    ASSERT_FALSE(dialog.isEmpty()) << "Ctrl+O did not bring the open dialog with the keys";
    xdotool({"type", "--delay", "20", "Other.tvproj"});
    key("Return");
    const QString second = newWindowWithTheKeys({first, dialog});
    ASSERT_FALSE(second.isEmpty()) << "the other project did not open with the keys: " << shown();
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
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    key("ctrl+comma");
    QString settings;
    ASSERT_TRUE(waitFor([&] {
        settings = xdotool({"getwindowfocus"});
        return settings != window && windows().contains(settings);
    })) << "Ctrl+, did not open Settings with the keys";
    ASSERT_EQ(nameOf(settings), "General");

    // The title names the pane shown.
    const std::pair<const char*, const char*> steps[] = {
        {"ctrl+Next", "Editor"}, {"ctrl+Next", "AI"},         {"ctrl+Tab", "MCP"},    {"ctrl+Tab", "Keys"},
        {"ctrl+Tab", "General"}, {"ctrl+shift+Tab", "Keys"}, {"ctrl+Prior", "MCP"}, {"ctrl+Next", "Keys"}};
    for (const auto& [pressed, pane] : steps) {
        key(pressed);
        ASSERT_TRUE(waitFor([&, pane = pane] { return nameOf(settings) == pane; }))
            << pressed << " did not open " << pane << ": " << shown();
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
