#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QStringList>

#include "app/App/PrivateDisplay.h"
#include "app/Support/PointerGrab.h"
#include "app/Support/ScreenGrab.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Theme.h"

namespace tarvi {
namespace {

// Where the keys are, as a person sees it in a real window: the ring round the control that has
// them, read off the screen of the private X server. Each test keeps its settings in a folder of
// its own, so that no recent list or reopened project of another test shows.
class PrivateDisplayFocus : public PrivateDisplay {
protected:
    void SetUp() override {
        PrivateDisplay::SetUp();
        if (IsSkipped()) return;
        const QByteArray own = QByteArray::fromStdString((folder.path() / "config").string());
        kept = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", own);
    }
    void TearDown() override {
        PrivateDisplay::TearDown();
        if (kept) qputenv("XDG_CONFIG_HOME", *kept);
    }

    // Presses the keys and waits for the ring to go elsewhere; where it went, empty when it did not move.
    QRect ringMovesOn(const QString& keys, const QString& name) {
        const QRect before = ringFrame(ringOn(grabScreen()));
        key(keys);
        QRect after;
        QImage screen;
        waitFor(
            [&] {
                screen = grabScreen();
                after = ringFrame(ringOn(screen));
                return !after.isEmpty() && after != before;
            },
            5000);
        keep(screen, name);
        return !after.isEmpty() && after != before ? after : QRect();
    }
    // Waits for the ring to show inside a window of ours; where it is on the screen, empty when it
    // did not come. Only the window's part of the screen is read, so that no pixel of the ring's
    // colour elsewhere (in an icon, in a picture) counts.
    QRect ringShownIn(const QString& window, const QString& name) {
        QRect ring;
        QImage screen;
        const bool shows = waitFor(
            [&] {
                screen = grabScreen();
                const QRect area = onScreen(window) & screen.rect();
                ring = ringFrame(ringOn(screen.copy(area))).translated(area.topLeft());
                return !ring.isEmpty();
            });
        keep(screen, name);
        return shows ? ring : QRect();
    }
    // Where a ring that did not come into the window is instead, for a failure's message: on the
    // screen elsewhere (another window kept the keys in the program's eyes), or nowhere.
    std::string ringInsteadOf(const QString& window) const {
        const auto at = [](const QRect& r) {
            return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                   std::to_string(r.height());
        };
        const QRect ring = ringFrame(ringOn(grabScreen()));
        return "; the ring on the screen: " + (ring.isEmpty() ? std::string("none") : at(ring)) + ", the window at " +
               at(onScreen(window)) + "; windows " + shown();
    }
    // What is wrong with a sheet's place, empty when nothing: its frame, title bar and all, must
    // stand whole on the screen and over its window, centred across it and from the window's top
    // down (a sheet that grew once shown grew downwards).
    static std::string misplaced(const QString& sheet, const QString& window) {
        const QRect screen = grabScreen().rect();
        const QRect placed = onScreen(sheet);
        const QRect over = onScreen(window);
        const std::string where = " (the sheet at " + std::to_string(placed.x()) + "," + std::to_string(placed.y()) +
                                  ", its window at " + std::to_string(over.x()) + "," + std::to_string(over.y()) + ")";
        if (!screen.contains(placed)) return "the sheet is not whole on the screen" + where;
        if (!frameOf(window).contains(frameOf(sheet).center())) return "the sheet is not over its window" + where;
        if (screen.contains(over) && std::abs(placed.center().x() - over.center().x()) > 2)
            return "the sheet is not centred over its window" + where;
        if (screen.contains(over) && placed.top() < over.top()) return "the sheet stands above its window" + where;
        return {};
    }
    // Waits for a sheet to stand where misplaced() wants it, as the window manager frames it.
    static void expectWholeOverItsWindow(const QString& sheet, const QString& window) {
        std::string wrong;
        EXPECT_TRUE(waitFor(
            [&] {
                wrong = misplaced(sheet, window);
                return wrong.empty();
            },
            5000))
            << wrong;
    }

    std::optional<QByteArray> kept;
};

TEST_F(PrivateDisplayFocus, EveryTabInAProjectWindowMovesAVisibleRing) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_TRUE(timeAtRate(0)) << "no transport line";
    const QRect placed = onScreen(window);
    // Opened by the program, not by a key, it shows where its keys are before the first key; the
    // first Tab goes on from there.
    EXPECT_FALSE(ringShownIn(window, QStringLiteral("project-opened")).isEmpty())
        << "no ring before the first key" << ringInsteadOf(window);

    int moved = 0;
    bool videoViewer = false;
    for (int tab = 1; tab <= 12; ++tab) {
        const QRect ring = ringMovesOn(QStringLiteral("Tab"), QStringLiteral("project-tab-%1").arg(tab, 2, 10, QChar(u'0')));
        if (ring.isEmpty()) {
            ADD_FAILURE() << "Tab " << tab << " showed no ring elsewhere";
            continue;
        }
        EXPECT_TRUE(placed.contains(ring)) << "Tab " << tab << ": the ring is outside the window";
        ++moved;
        videoViewer = videoViewer || (transport() && transport()->viewer == "video");
    }
    EXPECT_EQ(moved, 12);
    EXPECT_TRUE(videoViewer) << "Tab never gave the keys to the video viewer";
}

TEST_F(PrivateDisplayFocus, ASheetOpenedByAKeyRingsItsFirstControlAndStandsWholeOverItsWindow) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    key("ctrl+e");
    const QString sheet = newWindowWithTheKeys({window});
    ASSERT_FALSE(sheet.isEmpty()) << "Ctrl+E did not bring the Export sheet with the keys";
    EXPECT_FALSE(ringShownIn(sheet, QStringLiteral("export-sheet-opened")).isEmpty())
        << "the sheet shows no ring before the first Tab" << ringInsteadOf(sheet);
    expectWholeOverItsWindow(sheet, window);
}

TEST_F(PrivateDisplayFocus, AnAlertOpenedByKeysRingsItsFirstControlAtOnce) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    // File > New Project…, its menu's first item, then the name of the project already there:
    // the question whether to replace it.
    ASSERT_TRUE(openMenu("alt+f", window)) << "Alt+F opened no menu";
    key("Return");
    const QString dialog = newWindowWithTheKeys({window});
    ASSERT_FALSE(dialog.isEmpty()) << "New Project… brought no dialog with the keys";
    xdotool({"type", "--delay", "20", "Keys"});
    key("Return");
    const QString alert = newWindowWithTheKeys({window, dialog});
    ASSERT_FALSE(alert.isEmpty()) << "Return brought no alert with the keys: " << shown();
    const QRect ring = ringShownIn(alert, QStringLiteral("replace-alert-opened"));
    ASSERT_FALSE(ring.isEmpty()) << "the alert shows no ring before the first Tab" << ringInsteadOf(alert);
    // Round one of its buttons, not the whole alert.
    EXPECT_LT(ring.height(), onScreen(alert).height() / 3) << "the ring is not round a control";
    // Escape is its Cancel: the project stays where it was.
    key("Escape");
    EXPECT_TRUE(waitFor([&] { return !windows().contains(alert); })) << "Escape did not close the alert";
    EXPECT_TRUE(std::filesystem::exists(package / "project.json")) << "the project was replaced";
}

TEST_F(PrivateDisplayFocus, AddFilesAfterVisitsToAnotherProjectStandsWholeOverItsOwnWindow) {
    if (std::getenv("TARVI_WINDOW_MANAGER") == nullptr) GTEST_SKIP() << "Alt+Tab is the window manager's";
    const auto [first, second] = twoProjectWindows();
    ASSERT_FALSE(first.isEmpty()) << "no project window with the keys";
    ASSERT_FALSE(second.isEmpty()) << "the other project did not open by Ctrl+O with the keys: " << shown();
    // Back and forth between the two, ending on the first.
    for (int visit = 1; visit <= 5; ++visit) {
        key("alt+Tab");
        ASSERT_TRUE(focusReaches(visit % 2 == 1 ? first : second)) << "Alt+Tab " << visit << " did not switch: " << shown();
    }
    // File > Add Files… by its key; the movie named in its dialog brings the sheet.
    key("ctrl+i");
    const QString choose = newWindowWithTheKeys({first, second});
    ASSERT_FALSE(choose.isEmpty()) << "Ctrl+I brought no dialog with the keys";
    xdotool({"type", "--delay", "20", "take.mp4"});
    key("Return");
    const QString sheet = newWindowWithTheKeys({first, second, choose});
    ASSERT_FALSE(sheet.isEmpty()) << "the movie chosen brought no sheet with the keys: " << shown();
    ASSERT_EQ(nameOf(sheet), "Add Files");
    keep(grabScreen(), QStringLiteral("add-files-after-visits"));
    expectWholeOverItsWindow(sheet, first);
}

TEST_F(PrivateDisplayFocus, TheAddFilesSheetStandsWholeOverItsWindowEachTimeItOpens) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    // The sheet was mapped at the screen's corner about once in twenty openings.
    for (int opening = 1; opening <= 12; ++opening) {
        key("ctrl+i");
        const QString choose = newWindowWithTheKeys({window});
        ASSERT_FALSE(choose.isEmpty()) << "opening " << opening << ": Ctrl+I brought no dialog with the keys";
        xdotool({"type", "--delay", "20", "take.mp4"});
        key("Return");
        const QString sheet = newWindowWithTheKeys({window, choose});
        ASSERT_FALSE(sheet.isEmpty()) << "opening " << opening << ": no sheet with the keys: " << shown();
        {
            SCOPED_TRACE("opening " + std::to_string(opening));
            expectWholeOverItsWindow(sheet, window);
        }
        key("Escape");
        ASSERT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << "Escape did not close the sheet";
        ASSERT_TRUE(focusReaches(window)) << "the keys did not return to the project window";
    }
}

// A sheet goes where its window goes: the window dragged by its title bar with the mouse, as a
// person moves it, or moved by another program.
TEST_F(PrivateDisplayFocus, ASheetGoesWithItsWindowWhereverTheWindowIsMoved) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    // Made as small as it goes, so that it has room to go on the screen.
    const QSize opened = frameOf(window).size();
    xdotool({"windowsize", window, "900", "600"});
    ASSERT_TRUE(waitFor([&] { return frameOf(window).size() != opened; })) << "the window kept its size";

    // Presses the title bar's middle and drags it that far, in steps as a hand moves the mouse;
    // whether the window then stands there. The places lie inside the screen's room for the window,
    // away from its edges, which the window manager makes a window stick to for a moment.
    const QRect screen = grabScreen().rect();
    // Where the window stands once two looks in a row agree: the window manager may move it again
    // after a move another program asked for.
    const auto settled = [&] {
        QRect frame, seen;
        waitFor([&] {
            seen = std::exchange(frame, onScreen(window));
            return frame == seen;
        });
        return frame;
    };
    const auto moveTo = [](QPoint at) { return QStringList{"mousemove", QString::number(at.x()), QString::number(at.y())}; };
    const auto drag = [&](double acrossRoom, double downRoom) -> QString {
        // The window manager takes a press on the title bar once it has framed the window and has
        // let the pointer go after the last move, which it does once it has taken that move's
        // release: a press it is still holding the pointer through is lost to it.
        if (!waitFor([&] { return decorationsOf(window) && !pointerHeld(); }))
            return QStringLiteral("the window manager kept the pointer, or never framed the window");
        const QRect before = settled();
        const QPoint to(static_cast<int>((screen.width() - before.width()) * acrossRoom),
                        static_cast<int>((screen.height() - before.height()) * downRoom));
        const QPoint by = to - before.topLeft();
        const QPoint from(before.center().x(), before.top() + (frameOf(window).top() - before.top()) / 2);
        // The pointer comes onto the title bar from the window below it and presses; once the
        // press is taken, it goes the rest of the way a step at a time, as a hand moves. The
        // window manager starts the move on the first step it takes past the press and moves the
        // window on the later ones, taking the window where the pointer went (the steps it had
        // when it started count towards the start): the button is let go once the window is there.
        const auto step = [&](int tenths) { return moveTo(from + by * tenths / 10); };
        xdotool(moveTo(from + QPoint(0, 100)) + moveTo(from) + QStringList{"mousedown", "1"} + step(1));
        const bool pressed = waitFor(pointerHeld);
        for (int tenths = 2; pressed && tenths <= 10; ++tenths) xdotool(step(tenths));
        const bool there = pressed && waitFor([&] { return onScreen(window).topLeft() == to; });
        xdotool({"mouseup", "1"});
        if (!pressed) return QStringLiteral("the press on the title bar was lost");
        // The move's end: the pointer let go, which the window manager does once it has taken the
        // release.
        const bool ended = waitFor([&] { return !pointerHeld(); });
        keep(grabScreen(), QStringLiteral("sheet-dragged-%1-%2").arg(to.x()).arg(to.y()));
        if (there && ended) return {};
        return QStringLiteral("the window was dragged from %1,%2 to %3,%4, not to %5,%6%7")
            .arg(before.x()).arg(before.y()).arg(onScreen(window).x()).arg(onScreen(window).y()).arg(to.x()).arg(to.y())
            .arg(ended ? QString() : QStringLiteral(", the pointer still held"));
    };
    const auto openAddFiles = [&] {
        key("ctrl+i");
        const QString choose = newWindowWithTheKeys({window});
        if (choose.isEmpty()) return QString();
        xdotool({"type", "--delay", "20", "take.mp4"});
        key("Return");
        return newWindowWithTheKeys({window, choose});
    };
    const auto openExport = [&] {
        key("ctrl+e");
        return newWindowWithTheKeys({window});
    };
    const std::pair<const char*, std::function<QString()>> sheets[] = {{"Add Files", openAddFiles}, {"Export", openExport}};
    for (const auto& [name, open] : sheets) {
        SCOPED_TRACE(name);
        const QString sheet = open();
        ASSERT_FALSE(sheet.isEmpty()) << "no sheet with the keys: " << shown();
        expectWholeOverItsWindow(sheet, window);
        for (const auto& [across, down] : {std::pair(0.1, 0.8), std::pair(0.9, 0.2), std::pair(0.4, 0.6)}) {
            const QString wrong = drag(across, down);
            ASSERT_TRUE(wrong.isEmpty()) << wrong.toStdString();
            expectWholeOverItsWindow(sheet, window);
        }
        const QPoint was = frameOf(window).topLeft();
        xdotool({"windowmove", window, QString::number(screen.width() / 5), QString::number(screen.height() / 8)});
        ASSERT_TRUE(waitFor([&] { return frameOf(window).topLeft() != was; })) << "the window was not moved";
        settled();
        expectWholeOverItsWindow(sheet, window);
        key("Escape");
        ASSERT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << "Escape did not close the sheet";
        ASSERT_TRUE(focusReaches(window)) << "the keys did not return to the project window";
    }
}

TEST_F(PrivateDisplayFocus, AKeyReboundInTheKeysPaneByKeysAloneWorksInTheWindow) {
    makeProject();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys";
    ASSERT_TRUE(timeAtRate(0)) << "no transport line";
    // The video viewer by Tab, so that playing shows in the transport.
    ASSERT_TRUE(waitFor(
        [&] {
            key("Tab");
            return waitFor([&] { return transport() && transport()->viewer == "video"; }, 300);
        },
        15000))
        << "Tab never gave the keys to the video viewer";

    const QString settings = openSettings(window);
    ASSERT_FALSE(settings.isEmpty()) << "Ctrl+, did not open Settings with the keys";
    key("ctrl+shift+Tab");
    ASSERT_TRUE(waitFor([&] { return nameOf(settings) == "Keys"; })) << "no Keys pane: " << shown();
    // Play or Pause is the first row: Tab reaches its key, Return waits for a new one, G is it.
    EXPECT_FALSE(ringMovesOn(QStringLiteral("Tab"), QStringLiteral("keys-pane-first-key")).isEmpty())
        << "the first key shows no ring";
    key("Return");
    key("g");
    key("Escape");
    EXPECT_TRUE(waitFor([&] { return windows() == QStringList{window}; })) << "Escape did not close Settings";
    ASSERT_TRUE(focusReaches(window)) << "the keys did not return to the project window";
    key("g");
    EXPECT_TRUE(timeAtRate(1)) << "G did not play";
}

TEST_F(PrivateDisplayFocus, OpeningAProjectThatIsOpenBringsItsWindowWithTheKeys) {
    makeProject();
    ASSERT_EQ(runTarvi(folder.path(), {"--new", (folder.path() / "Other.tvproj").string()}).status, 0);
    start();
    const QString first = projectWindow();
    ASSERT_FALSE(first.isEmpty()) << "no project window with the keys";
    // The other project, then the first one again, each by File > Open… with its name typed.
    const auto openByName = [&](const char* name, const QStringList& known) {
        key("ctrl+o");
        const QString dialog = newWindowWithTheKeys(known);
        if (dialog.isEmpty()) return false;
        xdotool({"type", "--delay", "20", name});
        key("Return");
        return waitFor([&] { return !windows().contains(dialog); });
    };
    ASSERT_TRUE(openByName("Other.tvproj", {first})) << "no open dialog for the other project";
    const QString second = newWindowWithTheKeys({first});
    ASSERT_FALSE(second.isEmpty()) << "the other project did not open with the keys: " << shown();
    for (int round = 1; round <= 3; ++round) {
        const QString from = round % 2 == 1 ? second : first;
        const QString to = round % 2 == 1 ? first : second;
        ASSERT_TRUE(focusReaches(from)) << "round " << round;
        ASSERT_TRUE(openByName(round % 2 == 1 ? "Keys.tvproj" : "Other.tvproj", {first, second}))
            << "round " << round << ": no open dialog";
        EXPECT_TRUE(focusReaches(to)) << "round " << round << ": the open project did not come with the keys: " << shown();
        EXPECT_EQ(windows().size(), 2) << "round " << round << ": a second window of one project";
    }
}

TEST_F(PrivateDisplayFocus, ReturnOnARingedRecentProjectOpensIt) {
    makeProject();
    // The project as recently opened, and nothing to reopen: the start window lists it.
    std::filesystem::create_directories(folder.path() / "config" / "tarvi");
    std::ofstream(folder.path() / "config" / "tarvi" / "defaults.json")
        << R"({"recentProjects": [")" << package.string() << R"("]})";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    tarvi.setProcessEnvironment(environment);
    tarvi.setProcessChannelMode(QProcess::ForwardedChannels);
    tarvi.start(QString::fromStdString(tarviBinary()), {});
    ASSERT_TRUE(tarvi.waitForStarted());
    const QString start = projectWindow();
    ASSERT_FALSE(start.isEmpty()) << "no start window with the keys";
    ASSERT_EQ(nameOf(start), "Welcome to Tarvi");

    // New Project has the keys as the window opens, ringed before any key; Tab rings Open Project,
    // then the recent project.
    const QRect newProject = ringShownIn(start, QStringLiteral("start-opened"));
    ASSERT_FALSE(newProject.isEmpty()) << "no ring before the first key" << ringInsteadOf(start);
    EXPECT_LT(newProject.height(), onScreen(start).height() / 4) << "the ring is not round a control";
    const QRect openProject = ringMovesOn(QStringLiteral("Tab"), QStringLiteral("start-open-project"));
    ASSERT_FALSE(openProject.isEmpty()) << "Open Project shows no ring";
    // The next action down, not the first stop over again.
    EXPECT_GT(openProject.top(), newProject.bottom());
    ASSERT_FALSE(ringMovesOn(QStringLiteral("Tab"), QStringLiteral("start-recent-project")).isEmpty())
        << "the recent project shows no ring";
    key("Return");
    const QString project = newWindowWithTheKeys({start});
    ASSERT_FALSE(project.isEmpty()) << "Return did not open the recent project: " << shown();
    EXPECT_EQ(nameOf(project), "Keys");
}

// The start window's recent list walked by keys, the pointer off the list or resting on one of its
// rows: the ring is round the row with the keys, no other row is tinted but the one under the
// pointer, and Return opens the ringed row's project.
TEST_F(PrivateDisplayFocus, TheRingedRecentRowIsTheOneReturnOpensWhereverThePointerRests) {
    makeProject();
    const std::vector<Path> projects = {package, folder.path() / "Other.tvproj", folder.path() / "Third.tvproj"};
    for (std::size_t i = 1; i < projects.size(); ++i)
        ASSERT_EQ(runTarvi(folder.path(), {"--new", projects[i].string()}).status, 0);
    // What the screen shows of a row, a rectangle of the screen: its ring, and the accent's tint.
    const auto ringed = [](const QImage& screen, const QRect& row) {
        return row.contains(ringFrame(ringOn(screen)).center());
    };
    const auto tinted = [](const QImage& screen, const QRect& row) {
        const QColor tint = Theme::accent();
        int pixels = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                pixels += screen.pixelColor(x, y) == tint ? 1 : 0;
        return pixels > row.width() * row.height() / 4;
    };
    constexpr QSize kRow(300, 44);

    for (const bool pointerOnARow : {false, true}) {
        SCOPED_TRACE(pointerOnARow ? "the pointer on the last row" : "the pointer off the list");
        // Opening one puts it first: each round lists them anew.
        std::filesystem::create_directories(folder.path() / "config" / "tarvi");
        std::ofstream(folder.path() / "config" / "tarvi" / "defaults.json")
            << R"({"recentProjects": [")" << projects[0].string() << R"(", ")" << projects[1].string() << R"(", ")"
            << projects[2].string() << R"("]})";
        startWith({});
        const QString start = projectWindow();
        ASSERT_FALSE(start.isEmpty()) << "no start window with the keys";
        ASSERT_EQ(nameOf(start), "Welcome to Tarvi");
        // The rows where the keys find them, on the screen, by the project each opens.
        std::map<std::string, QRect> rows;
        while (rows.size() < projects.size()) {
            const std::optional<Stop> stop = keysMoveOn(QStringLiteral("Tab"));
            ASSERT_TRUE(stop) << "Tab moved the keys nowhere";
            if (stop->name.ends_with(".tvproj")) rows[stop->name] = QRect(placeOf(*stop) + frameOf(start).topLeft(), kRow);
        }
        // The pointer onto the last row, and then away from the list when it is not to rest there.
        const QRect last = rows.at(projects[2].string());
        const auto movePointer = [](QPoint to) { xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())}); };
        movePointer(last.center());
        if (!pointerOnARow) movePointer(frameOf(start).topLeft() + QPoint(20, 20));

        // The arrows walk the rows; Shift+Tab leaves them for Open Project, Down comes back.
        for (const char* pressed : {"Up", "Up", "Down", "shift+Tab", "shift+Tab", "Down", "Tab"}) {
            const std::optional<Stop> keyed = keysMoveOn(QString::fromLatin1(pressed));
            ASSERT_TRUE(keyed) << pressed << " moved the keys nowhere";
            std::string wrong;
            EXPECT_TRUE(waitFor(
                [&] {
                    const QImage screen = grabScreen();
                    wrong = {};
                    for (const auto& [project, row] : rows) {
                        const bool ringHere = project == keyed->name;
                        if (ringed(screen, row) != ringHere) wrong += "the ring is wrong on " + project + "; ";
                        if (tinted(screen, row) && !ringHere && !(pointerOnARow && row == last))
                            wrong += project + " is tinted; ";
                    }
                    return wrong.empty();
                },
                5000))
                << "after " << pressed << ", the keys on " << keyed->name << ": " << wrong;
        }
        const std::string keyed = focusStops().back().name;
        ASSERT_TRUE(rows.contains(keyed)) << "the keys left the list for " << keyed;
        keep(grabScreen(), QStringLiteral("recent-rows-%1").arg(pointerOnARow ? "pointer-on-a-row" : "pointer-away"));
        key("Return");
        const QString project = newWindowWithTheKeys({start});
        ASSERT_FALSE(project.isEmpty()) << "Return did not open the ringed project: " << shown();
        EXPECT_EQ(nameOf(project).toStdString(), Path(keyed).stem().string());
        key("ctrl+q");
        ASSERT_TRUE(tarvi.waitForFinished(30000)) << "Ctrl+Q did not quit";
    }
}

TEST_F(PrivateDisplayFocus, TabReachesEverySliderAndButtonOfTheProjectWindowInTheOrderOfItsAreas) {
    const QString window = projectWindowWithAStop();
    ASSERT_FALSE(window.isEmpty()) << "no project window with a control holding the keys: " << shown();

    // Tabs until the ring closes: the stops of one round, each once.
    const auto round = [&] {
        std::vector<Stop> ring;
        for (int tab = 0; tab < 100; ++tab) {
            const std::optional<Stop> stop = keysMoveOn(QStringLiteral("Tab"));
            if (!stop) {
                ADD_FAILURE() << "Tab " << tab + 1 << " moved the keys nowhere";
                break;
            }
            if (!ring.empty() && *stop == ring.front()) break;
            ring.push_back(*stop);
        }
        return ring;
    };
    const auto inRing = [](const std::vector<Stop>& ring, auto wanted) { return std::ranges::any_of(ring, wanted); };
    const auto placed = [](std::string place, std::string kind) {
        return [=](const Stop& stop) { return stop.place.ends_with(place) && stop.kind == kind; };
    };
    const auto named = [](std::string name) { return [=](const Stop& stop) { return stop.name == name; }; };
    // A scroll area round a pane's controls is no stop of its own: its controls are, and it would
    // take a Tab that does nothing and says nothing.
    const auto expectNoScrollAreaIn = [](const std::vector<Stop>& ring) {
        for (const Stop& stop : ring) EXPECT_NE(stop.kind, "QScrollArea") << "a scroll area is a stop: " << told(stop);
    };

    const std::vector<Stop> ring = round();
    ASSERT_GT(ring.size(), 10u);
    expectNoScrollAreaIn(ring);
    // Right after the sidebar, the source viewer, then the browser below it.
    const auto sidebar = std::ranges::find_if(ring, placed("Sidebar", "QListView"));
    ASSERT_NE(sidebar, ring.end()) << "Tab never reached the sidebar";
    const auto after = [&](std::vector<Stop>::const_iterator stop) { return stop + 1 == ring.end() ? ring.begin() : stop + 1; };
    const auto source = after(sidebar);
    EXPECT_TRUE(source->place.ends_with("/SourceViewer")) << "after the sidebar came " << told(*source);
    EXPECT_TRUE(after(source)->place.ends_with("/Browser")) << "after the source viewer came " << told(*after(source));
    // Every button the mouse presses: the toolbar's, the tools, the viewer's play button and the
    // inspector's section headers.
    for (const char* button : {"New video, add footage, new playbook", "Export the open video (Ctrl+E)", "Select (A)",
                               "Trim (T)", "Blade (B)", "Hand (H)", "Play (Space)", "Video", "AI", "Levels"})
        EXPECT_TRUE(inRing(ring, named(button))) << button << " is never reached";
    EXPECT_TRUE(inRing(ring, [](const Stop& stop) { return stop.kind == "WorkButton"; })) << "Activity is never reached";
    EXPECT_TRUE(inRing(ring, [](const Stop& stop) {
        return stop.place.ends_with("Toolbar") && stop.kind == "ThinSlider" && stop.name.starts_with("How loud");
    })) << "the volume slider is never reached";
    EXPECT_TRUE(inRing(ring, placed("ToolRow/Zoom", "ThinSlider"))) << "the zoom slider is never reached";
    for (const char* row : {"Video", "Playbooks", "Sounds", "Music"})
        for (const auto& [part, kind] : {std::pair{"Level", "ThinSlider"}, {"M", "QAbstractButton"}, {"S", "QAbstractButton"}})
            EXPECT_TRUE(inRing(ring, placed(std::string("Header.") + row + "/" + part, kind)))
                << row << "'s " << part << " is never reached";

    // The Ask page, by its tab's button; then something asked, so that each of its rows can run.
    ASSERT_TRUE(tabTo([](const Stop& stop) { return stop.kind == "IconButton" && stop.name == "Ask"; }))
        << "Tab never reached the Ask tab";
    // Return presses the button with the keys; Space would play.
    key("Return");
    ASSERT_TRUE(tabTo([](const Stop& stop) { return stop.kind == "GrowingField" && stop.name == "Ask"; }))
        << "Tab never reached the Ask field";
    xdotool({"type", "--delay", "20", "the best of it"});
    const std::vector<Stop> asking = round();
    expectNoScrollAreaIn(asking);
    for (const char* button : {"Find Ideas", "Copy Prompt for “Ideas”", "Make Video", "Copy Prompt for “Cut to Instruction”",
                               "Revise “Keys”", "Copy Prompt for “Revise Cuts”"})
        EXPECT_TRUE(inRing(asking, named(button))) << "the Ask page's " << button << " is never reached";

    // Settings' Editor pane: its Punch In slider.
    const QString settings = openSettings(window);
    ASSERT_FALSE(settings.isEmpty()) << "Ctrl+, did not open Settings with the keys";
    key("ctrl+Next");
    ASSERT_TRUE(waitFor([&] { return nameOf(settings) == "Editor"; })) << "no Editor pane: " << shown();
    EXPECT_TRUE(tabTo([](const Stop& stop) { return stop.window == "Editor" && stop.kind == "ThinSlider"; }))
        << "Tab never reached the Punch In slider";
}

}  // namespace
}  // namespace tarvi
