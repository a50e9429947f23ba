#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QStringList>

#include "app/Support/WaitFor.h"
#include "core/Format/ProjectPackage.h"
#include "support/RunTarvi.h"
#include "support/TemporaryFolder.h"
#include "support/TestMedia.h"

namespace tarvi {

// The built program in a real X window, driven by real key and pointer events (xdotool, through
// the XTest extension, as a keyboard and a mouse would send them). What it did is read from the
// project it saves and from its transport log (TARVI_TEST_TRANSPORT_LOG). Runs under
// tests/support/private-display, skipped otherwise. Shared by the real-window test files.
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
        makeMovie(seconds, size);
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

    // The movie of that many seconds and that picture size, with sound, that a project is made of.
    void makeMovie(int seconds, const std::string& size = "320x240") const {
        const std::string length = std::to_string(seconds);
        TestMedia::ffmpeg("-f lavfi -i testsrc2=s=" + size + ":r=25:d=" + length + " -f lavfi -i sine=d=" + length +
                          " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest '" + movie.string() + "'");
    }

    // Starts the editor on the project, with more in its environment.
    void start(const std::map<QString, QString>& more = {}) {
        startWith({QStringLiteral("--open"), QString::fromStdString(package.string())}, more);
    }
    void startWith(const QStringList& arguments, const std::map<QString, QString>& more = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : more) environment.insert(name, value);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("TARVI_TEST_TRANSPORT_LOG"), QString::fromStdString(log.string()));
        environment.insert(QStringLiteral("TARVI_TEST_FOCUS_LOG"), QString::fromStdString(focusLog.string()));
        tarvi.setProcessEnvironment(environment);
        // The file dialogs start in the project's folder, where the test's files are.
        tarvi.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        tarvi.setProcessChannelMode(QProcess::ForwardedChannels);
        tarvi.start(QString::fromStdString(tarviBinary()), arguments);
        ASSERT_TRUE(tarvi.waitForStarted());
    }

    // What xdotool printed; empty when it failed.
    static QString xdotool(const QStringList& arguments) {
        QProcess run;
        run.start(QStringLiteral("xdotool"), arguments);
        if (!run.waitForFinished(10000) || run.exitCode() != 0) return {};
        return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    }
    // The windows that xdotool's search finds; none when none matches. The search walks the
    // window tree a query at a time, and a window destroyed during the walk (a menu closing, the
    // start window giving way to a project's) fails the whole search with an X error instead of
    // dropping that window: such a search is made again, on a tree without that window.
    static QStringList search(const QStringList& arguments) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            QProcess run;
            run.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("search")} + arguments);
            if (!run.waitForFinished(10000)) return {};
            if (run.exitCode() == 0)
                return QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            if (!run.readAllStandardError().contains("X Error")) return {};
        }
        return {};
    }
    // The program's titled windows now mapped on the screen (tooltips and menus have no title).
    // None once it has exited: xdotool takes process 0 for any process.
    QStringList windows() const {
        if (tarvi.state() != QProcess::Running) return {};
        return search({"--onlyvisible", "--pid", QString::number(tarvi.processId()), "--name", "."});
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
    // Starts the editor on a new project and waits for its window to take the keys, its transport
    // to be written and a control to hold the keys: the window, empty when any of it did not come.
    QString projectWindowWithAStop() {
        makeProject();
        start();
        const QString window = projectWindow();
        const bool ready = !window.isEmpty() && timeAtRate(0) && waitFor([&] { return !focusStops().empty(); });
        return ready ? window : QString();
    }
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

    // Starts the editor on a new project and presses Ctrl+, in its window: the project window and
    // Settings, each empty where it did not come with the keys.
    std::pair<QString, QString> settingsOfANewProject() {
        makeProject();
        start();
        const QString window = projectWindow();
        if (window.isEmpty()) return {};
        return {window, openSettings(window)};
    }

    // Starts the editor on a new project and opens a second, "Other", by File > Open… with its
    // name typed into the dialog: the two project windows, each empty where it did not come with
    // the keys.
    std::pair<QString, QString> twoProjectWindows() {
        makeProject();
        if (runTarvi(folder.path(), {"--new", (folder.path() / "Other.tvproj").string()}).status != 0) return {};
        start();
        const QString first = projectWindow();
        if (first.isEmpty()) return {};
        key("ctrl+o");
        const QString dialog = newWindowWithTheKeys({first});
        if (dialog.isEmpty()) return {first, {}};
        xdotool({"type", "--delay", "20", "Other.tvproj"});
        key("Return");
        return {first, newWindowWithTheKeys({first, dialog})};
    }

    // The window of ours that took the keys and is none of those already known; empty when none did.
    // A window that has them for a moment and vanishes (one giving way to another) is none: the
    // window must hold them on two looks in a row.
    QString newWindowWithTheKeys(const QStringList& known) const {
        QString seen;
        const bool came = waitFor([&] {
            const QString now = xdotool({"getwindowfocus"});
            const bool ours = !known.contains(now) && windows().contains(now);
            const bool held = ours && now == seen;
            seen = ours ? now : QString();
            return held;
        });
        return came ? seen : QString();
    }
    static QString nameOf(const QString& window) { return xdotool({"getwindowname", window}); }
    // Presses Ctrl+, in the project window: the Settings window once it has the keys, empty when
    // none came. (Settings may map more than one window on its way up: the one that keeps the keys
    // is it.)
    QString openSettings(const QString& window) const {
        key("ctrl+comma");
        return newWindowWithTheKeys({window});
    }
    // The program's windows by name, and the one with the keys, for a failure's message.
    std::string shown() const {
        std::string names;
        for (const QString& each : windows()) names += "\"" + nameOf(each).toStdString() + "\" ";
        const QStringList all = search({"--onlyvisible", "--pid", QString::number(tarvi.processId())});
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
        // xwininfo's, not xdotool's: xdotool adds the window's place in its frame once more.
        QProcess run;
        run.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        if (!run.waitForFinished(10000) || run.exitCode() != 0) return {};
        std::map<QString, int> fields;
        for (const QString& line : QString::fromUtf8(run.readAllStandardOutput()).split(u'\n'))
            if (const qsizetype colon = line.indexOf(u':'); colon > 0)
                fields[line.left(colon).trimmed()] = line.mid(colon + 1).trimmed().toInt();
        return {fields["Absolute upper-left X"], fields["Absolute upper-left Y"], fields["Width"], fields["Height"]};
    }
    static int heightOf(const QString& window) { return frameOf(window).height(); }
    // The decorations, title bar and all, that the window manager puts round the window; none
    // until it has framed the window, nor without a window manager.
    static std::optional<QMargins> decorationsOf(const QString& window) {
        QProcess run;
        run.start(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
        run.waitForFinished(10000);
        // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
        const QString said = QString::fromUtf8(run.readAllStandardOutput());
        const QStringList sides = said.mid(said.indexOf(u'=') + 1).split(u',');
        if (!said.contains(u'=') || sides.size() != 4) return std::nullopt;
        return QMargins(sides[0].trimmed().toInt(), sides[2].trimmed().toInt(), sides[1].trimmed().toInt(),
                        sides[3].trimmed().toInt());
    }
    // The window's frame on the screen: its own rectangle and its decorations.
    static QRect onScreen(const QString& window) {
        return frameOf(window).marginsAdded(decorationsOf(window).value_or(QMargins()));
    }

    // Whether a hidden partial movie lies in the folder: an export is writing.
    bool exporting() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with(".Keys.mp4.")) return true;
        return false;
    }

    // Keeps a grab for a person to look at, when TARVI_REAL_WINDOW_PICTURES names a folder.
    static void keep(const QImage& screen, const QString& name) {
        if (const QByteArray place = qgetenv("TARVI_REAL_WINDOW_PICTURES"); !place.isEmpty())
            screen.save(QString::fromUtf8(place) + u'/' + name + QStringLiteral(".png"));
    }

    // The transport's last line: the viewer with the keys, the rate and the time.
    struct Transport {
        std::string viewer;
        double rate = 0;
        double time = 0;
    };
    std::optional<Transport> transport() const {
        const std::string last = transportLine();
        Transport now;
        char viewer[16] = {};
        if (std::sscanf(last.c_str(), "%15s rate %lf time %lf", viewer, &now.rate, &now.time) != 3) return std::nullopt;
        now.viewer = viewer;
        return now;
    }
    // The transport's last line as the program wrote it, for a failure's message.
    std::string transportLine() const {
        std::ifstream in(log);
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return last;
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
    // The controls that took the keys, one line each as the program wrote them: the window's
    // title, the named widgets the control lies in, its class, its name and its place in the
    // window, split by tabs.
    struct Stop {
        std::string window, place, kind, name, at;
        bool operator==(const Stop&) const = default;
    };
    // Whether text is typed into the control: a field, whatever the class that makes it.
    static bool typesText(const Stop& stop) {
        for (const char* typed : {"LineEdit", "Field", "TextEdit"})
            if (stop.kind.find(typed) != std::string::npos) return true;
        return false;
    }
    // The control named, for a failure's message.
    static std::string told(const Stop& stop) { return stop.place + " " + stop.kind + " \"" + stop.name + "\" at " + stop.at; }
    // The point of the window a stop stands at.
    static QPoint placeOf(const Stop& stop) {
        const QStringList at = QString::fromStdString(stop.at).split(u',');
        return at.size() == 2 ? QPoint(at[0].toInt(), at[1].toInt()) : QPoint();
    }
    std::vector<Stop> focusStops() const {
        std::vector<Stop> stops;
        std::ifstream in(focusLog);
        for (std::string line; std::getline(in, line);) {
            Stop stop;
            std::istringstream fields(line);
            std::getline(fields, stop.window, '\t');
            std::getline(fields, stop.place, '\t');
            std::getline(fields, stop.kind, '\t');
            std::getline(fields, stop.name, '\t');
            std::getline(fields, stop.at);
            stops.push_back(stop);
        }
        return stops;
    }
    // Presses the keys and waits for another control to take them; that control, none when no
    // other did. (A control that takes the keys once more, as a window comes up, is no move.)
    std::optional<Stop> keysMoveOn(const QString& keys) {
        const std::vector<Stop> before = focusStops();
        key(keys);
        std::optional<Stop> now;
        waitFor(
            [&] {
                const std::vector<Stop> stops = focusStops();
                if (stops.size() > before.size() && (before.empty() || stops.back() != before.back())) now = stops.back();
                return now.has_value();
            },
            5000);
        return now;
    }

    // Presses Tab until a control the test wants has the keys; that control, none when a whole
    // round of Tabs did not reach one.
    template <typename Wanted>
    std::optional<Stop> tabTo(Wanted wanted) {
        for (int tab = 0; tab < 100; ++tab)
            if (const std::optional<Stop> stop = keysMoveOn(QStringLiteral("Tab")); stop && wanted(*stop)) return stop;
        return std::nullopt;
    }

    // From the Captions tab, Tab on to the style gallery, unfolding it by Return on its header
    // where it is folded (the fold is a choice kept between runs, and so between tests); whether
    // the gallery then has the keys.
    bool tabIntoTheStyleGallery() {
        const auto folded = [](const Stop& stop) { return stop.name.starts_with("Every style, drawn on this video"); };
        const auto gallery = [](const Stop& stop) { return stop.place.ends_with("StyleGallery"); };
        const std::optional<Stop> reached = tabTo([&](const Stop& stop) { return folded(stop) || gallery(stop); });
        if (!reached) return false;
        if (gallery(*reached)) return true;
        key("Return");
        const std::optional<Stop> next = keysMoveOn(QStringLiteral("Tab"));
        return next && gallery(*next);
    }

    // The caption style chosen by keys alone: the Captions tab by Tab and Return, the gallery
    // (unfolded by Return on its header where folded) walked by the arrows, Home, End and the page
    // keys, the highlighted cell and its name seen whole on the screen after every key, a style
    // applied by Return, and Escape leaving the gallery for its header.
    void chooseACaptionStyleByKeysAlone();

    std::size_t savedCuts() const {
        const Project saved = ProjectPackage::read(package);
        return saved.videos.empty() ? 0 : saved.videos[0].cuts.size();
    }

    // The caption style the first video of the saved project is drawn in; empty while it has none.
    std::string savedStyle() const {
        const Project saved = ProjectPackage::read(package);
        const auto& look = saved.videos.at(0).look;
        return look && look->captions.style ? look->captions.style->base.value_or("") : std::string();
    }

    TemporaryFolder folder;
    Path movie = folder.path() / "take.mp4";
    Path package = folder.path() / "Keys.tvproj";
    Path log = folder.path() / "transport.log";
    Path focusLog = folder.path() / "focus.log";
    QProcess tarvi;
};

}  // namespace tarvi
