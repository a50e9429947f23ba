#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <QProcess>
#include <QRect>
#include <QStringList>

#include "app/App/PrivateDisplay.h"
#include "app/Support/ScreenGrab.h"
#include "app/Support/WaitFor.h"

namespace tarvi {
namespace {

// Project windows on screens of their own sizes (run by tests/support/private-display with
// --screen, under a window manager): each window stands whole on the screen, title bar and all, at
// its own 1440 × 900 centred where that fits and filling the screen where it does not.
class PrivateDisplayScreen : public PrivateDisplay {
protected:
    static QRect screen() {
        const QStringList size = xdotool({"getdisplaygeometry"}).split(u' ');
        return size.size() == 2 ? QRect(0, 0, size[0].toInt(), size[1].toInt()) : QRect();
    }
    // Keeps the screen as it is now for a person to look at, named after what it shows and the screen.
    static void keepScreen(const char* what) {
        const QRect area = screen();
        keep(grabScreen(), QStringLiteral("%1-%2x%3").arg(QLatin1String(what)).arg(area.width()).arg(area.height()));
    }
    static std::string describe(const QRect& frame) {
        return std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " + std::to_string(frame.width()) + "×" +
               std::to_string(frame.height());
    }
    // What is wrong with the place of a window; empty when nothing. Its frame is its own 1440 × 900
    // and the decorations round it, as much of that as the screen holds, whole on the screen.
    static std::string offScreen(const QString& window) {
        const QRect area = screen();
        const QRect frame = onScreen(window);
        const QSize size = (QSize(1440, 900) + (frame.size() - frameOf(window).size())).boundedTo(area.size());
        const std::string where = "the window stands at " + describe(frame) + " on a screen of " + describe(area);
        if (!area.contains(frame)) return where;
        if (frame.size() != size) return where + ", not " + std::to_string(size.width()) + "×" + std::to_string(size.height());
        return {};
    }
    // The same for a window opened on its own, which also stands centred.
    static std::string misplaced(const QString& window) {
        if (std::string wrong = offScreen(window); !wrong.empty()) return wrong;
        const QRect area = screen();
        const QRect frame = onScreen(window);
        if (std::abs(frame.center().x() - area.center().x()) > 1 || std::abs(frame.center().y() - area.center().y()) > 1)
            return "the window stands at " + describe(frame) + " on a screen of " + describe(area) + ", not centred";
        return {};
    }
    // Starts the editor with two projects that were both open at the last quit, which it opens
    // again one after the other, no dialog between; their two windows, fewer if they do not come.
    QStringList startWithTwoProjectsOpen() {
        makeProject();
        const Path other = folder.path() / "Other.tvproj";
        EXPECT_EQ(runTarvi(folder.path(), {"--new", other.string()}).status, 0);
        const Path config = folder.path() / "config";
        std::filesystem::create_directories(config / "tarvi");
        std::ofstream(config / "tarvi" / "defaults.json")
            << R"({"openProjects": [")" << package.string() << R"(", ")" << other.string() << R"("]})";
        startWith({}, {{QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.string())}});
        QStringList both;
        waitFor([&] {
            both = windows();
            return both.size() == 2;
        });
        return both;
    }
    // Waits for the window manager to frame the window where misplaced() wants it; what is wrong.
    static std::string settled(const QString& window) {
        std::string wrong;
        waitFor(
            [&] {
                wrong = misplaced(window);
                return wrong.empty();
            },
            10000);
        return wrong;
    }
};

TEST_F(PrivateDisplayScreen, AProjectWindowStandsWholeOnTheScreenCentredOrFillingIt) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    EXPECT_EQ(settled(window), "");
    keepScreen("project-window");
}

TEST_F(PrivateDisplayScreen, AFrameKeptPastTheScreensEdgesComesBackMovedInTheLeastItNeeds) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_EQ(settled(window), "");
    const QRect area = screen();
    const QSize size = onScreen(window).size();
    // Dragged down and right until it crosses the screen's bottom and right edges, as a person may.
    xdotool({"windowmove", window, QString::number(area.width() / 3), QString::number(area.height() / 3)});
    ASSERT_TRUE(waitFor([&] { return onScreen(window).bottomRight().x() > area.right(); }, 10000))
        << "the window did not move: " << describe(onScreen(window));
    // The keys are the window's still: a key moves them on before the quit is asked for.
    ASSERT_TRUE(keysMoveOn(QStringLiteral("Tab"))) << "Tab moved the keys nowhere after the move";
    key("ctrl+q");
    ASSERT_TRUE(tarvi.waitForFinished(30000)) << "Ctrl+Q did not quit";

    start();
    const QString again = projectWindow();
    ASSERT_FALSE(again.isEmpty()) << "no project window with the keys after the new start";
    QRect frame;
    EXPECT_TRUE(waitFor(
        [&] {
            frame = onScreen(again);
            return frame.size() == size && frame.bottomRight() == area.bottomRight();
        },
        10000))
        << "came back at " << describe(frame) << ", not " << size.width() << "×" << size.height()
        << " in the bottom right corner of a screen of " << describe(area);
    keepScreen("kept-frame");
}

TEST_F(PrivateDisplayScreen, TwoProjectWindowsOpenedTogetherStandWholeOnTheScreenApartWhereThereIsRoom) {
    const QStringList both = startWithTwoProjectsOpen();
    ASSERT_EQ(both.size(), 2) << "the two project windows did not come: " << shown();
    std::string wrong;
    EXPECT_TRUE(waitFor(
        [&] {
            wrong = offScreen(both[0]);
            if (wrong.empty()) wrong = offScreen(both[1]);
            return wrong.empty();
        },
        10000))
        << wrong;
    keepScreen("two-windows");
    // Where the screen has room for both, the second stands down and right of the first, not over it.
    const QRect area = screen();
    const QRect first = onScreen(both[0]);
    const QRect second = onScreen(both[1]);
    if (first.size() != area.size()) {
        EXPECT_NE(first.topLeft(), second.topLeft()) << "both windows stand at " << describe(first);
    }
}

// Settings fits the screen on every pane, title bar and all: a pane taller than the last grows the
// window, which must not then reach past the screen's bottom. Its title names the pane; once it has
// changed, the window's new size has been asked for, and it stands where it will once two looks in
// a row agree.
TEST_F(PrivateDisplayScreen, SettingsStandsWholeOnTheScreenOnEveryPane) {
    const auto [window, settings] = settingsOfANewProject();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_FALSE(settings.isEmpty()) << "Ctrl+, did not open Settings with the keys";
    const QRect area = screen();
    for (const char* pane : {"General", "Editor", "AI", "MCP", "Keys", "General"}) {
        if (nameOf(settings) != pane) key("ctrl+Tab");
        ASSERT_TRUE(waitFor([&] { return nameOf(settings) == pane; })) << "Ctrl+Tab did not open " << pane << ": " << shown();
        QRect frame, seen;
        EXPECT_TRUE(waitFor([&] {
            seen = std::exchange(frame, onScreen(settings));
            return frame == seen && area.contains(frame);
        })) << pane << ": Settings stands at " << describe(frame) << " on a screen of " << describe(area);
        keepScreen((std::string("settings-") + pane).c_str());
    }
}

// Laptops' screens give the inspector little height, and a scale of 2 (run once so) takes half of
// it again: the style gallery must still show each highlighted style whole, with its name.
TEST_F(PrivateDisplayScreen, TheCaptionStyleIsChosenByKeysAloneAndEachHighlightedStyleShowsWhole) {
    chooseACaptionStyleByKeysAlone();
}

// On a server with no window manager the test announces the decorations round a window itself,
// as a window manager does once it has framed the window, and so decides when they come.
class PrivateDisplayScreenBare : public PrivateDisplayScreen {
protected:
    void SetUp() override {
        PrivateDisplayScreen::SetUp();
        if (!IsSkipped() && std::getenv("TARVI_WINDOW_MANAGER") != nullptr)
            GTEST_SKIP() << "the test announces the decorations itself";
    }
    // A title bar of 20 and borders of 1, as a window manager announces them on the window.
    static void announceDecorations(const QString& window) {
        QProcess run;
        run.start(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("-f"), QStringLiteral("_NET_FRAME_EXTENTS"),
                                            QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_FRAME_EXTENTS"),
                                            QStringLiteral("1,1,20,1")});
        run.waitForFinished(10000);
    }
};

TEST_F(PrivateDisplayScreenBare, AWindowNobodyMovedIsFittedAgainWithTheDecorationsAnnounced) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    announceDecorations(window);
    EXPECT_EQ(settled(window), "");
}

TEST_F(PrivateDisplayScreenBare, TwoProjectWindowsOpenedBeforeAnyDecorationsAreAnnouncedStandApart) {
    const QStringList both = startWithTwoProjectsOpen();
    ASSERT_EQ(both.size(), 2) << "the two project windows did not come: " << shown();
    // Each is placed before it is mapped, so both stand where they were put once both show.
    const QRect first = frameOf(both[0]);
    const QRect second = frameOf(both[1]);
    EXPECT_NE(first.topLeft(), second.topLeft()) << "both windows stand at " << describe(first);
}

TEST_F(PrivateDisplayScreenBare, AWindowMovedBeforeItsDecorationsAreAnnouncedStaysWhereItWasMoved) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    const QPoint moved(40, 30);
    xdotool({"windowmove", window, QString::number(moved.x()), QString::number(moved.y())});
    ASSERT_TRUE(waitFor([&] { return frameOf(window).topLeft() == moved; })) << "the window did not move";
    announceDecorations(window);
    // Once a key has moved the keys on, the announcement before it has been taken in; the place
    // kept at the quit is where the window then stood.
    ASSERT_TRUE(keysMoveOn(QStringLiteral("Tab"))) << "Tab moved the keys nowhere";
    key("ctrl+q");
    ASSERT_TRUE(tarvi.waitForFinished(30000)) << "Ctrl+Q did not quit";
    start();
    const QString again = projectWindow();
    ASSERT_FALSE(again.isEmpty()) << "no project window with the keys after the new start";
    EXPECT_TRUE(waitFor([&] { return frameOf(again).topLeft() == moved; }, 5000))
        << "came back at " << describe(frameOf(again)) << ", not " << moved.x() << "," << moved.y();
}

}  // namespace
}  // namespace tarvi
