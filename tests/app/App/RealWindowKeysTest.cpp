#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <QProcess>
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

    // A project of one video: one cut over the whole of a 30 s movie.
    void makeProject() {
        const Path movie = folder.path() / "take.mp4";
        TestMedia::ffmpeg("-f lavfi -i testsrc2=s=320x240:r=25:d=30 -f lavfi -i sine=d=30 -c:v libx264 -preset "
                          "ultrafast -pix_fmt yuv420p -c:a aac -shortest '" + movie.string() + "'");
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

    void start() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("TARVI_TEST_TRANSPORT_LOG"), QString::fromStdString(log.string()));
        tarvi.setProcessEnvironment(environment);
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
    Path package = folder.path() / "Keys.tvproj";
    Path log = folder.path() / "transport.log";
    QProcess tarvi;
};

TEST_F(PrivateDisplay, KeysDriveTheEditorInARealWindow) {
    makeProject();
    start();
    QString window;
    ASSERT_TRUE(waitFor([&] {
        const QStringList shown = windows();
        if (shown.size() == 1) window = shown.front();
        return !window.isEmpty();
    })) << "no project window";
    ASSERT_TRUE(timeAtRate(0)) << "no transport line";

    // A click on the picture of the video viewer: just left of the inspector, high in the panes.
    const QStringList geometry = xdotool({"getwindowgeometry", "--shell", window}).split(u'\n');
    int width = 0;
    for (const QString& field : geometry)
        if (field.startsWith(QLatin1String("WIDTH="))) width = field.mid(6).toInt();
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

}  // namespace
}  // namespace tarvi
