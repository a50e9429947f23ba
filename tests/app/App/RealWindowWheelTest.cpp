#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include "app/App/PrivateDisplay.h"
#include "app/Support/ScreenGrab.h"
#include "app/Support/WaitFor.h"
#include "core/History/PackageHistory.h"

namespace tarvi {
namespace {

// A file's whole text; empty when there is none.
std::string textOf(const Path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real-window tests of a mouse wheel turned over the drop-down lists while the pointer rests
// where a person scrolling the pane parks it: a suite of their own, run on a laptop's screen.
class PrivateDisplayWheel : public PrivateDisplay {
protected:
    // What a wheel may not change: the saved project, the steps of its undo history and the user
    // defaults, as their files hold them.
    struct Saved {
        std::string project;
        std::size_t steps = 0;
        std::string defaults;
        bool operator==(const Saved&) const = default;
    };
    Saved saved() const {
        return {textOf(package / "project.json"), ProjectPackage::readHistory(package).past().size(),
                textOf(Path(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString()) / "tarvi" / "defaults.json")};
    }

    // The screen once it has stopped changing: the wheel's work done and drawn.
    static QImage settledScreen() {
        QImage now = grabScreen();
        QImage before;
        waitFor([&] {
            before = std::exchange(now, grabScreen());
            return !now.isNull() && now == before;
        });
        return now;
    }

    // Parks the pointer just inside the control whose top left corner lies at `at` in the window.
    static void park(const QString& window, QPoint at) {
        const QPoint parked = frameOf(window).topLeft() + at + QPoint(10, 6);
        xdotool({"mousemove", "--sync", QString::number(parked.x()), QString::number(parked.y())});
    }
    // Turns the wheel where the pointer rests a notch at a time, as a person's wheel sends them:
    // towards the person (down the pane) or away.
    static void turnTheWheel(int notches, bool down) {
        xdotool({"click", "--repeat", QString::number(notches), "--delay", "80", down ? "5" : "4"});
    }

    // Whether the pane under the pointer has room to scroll down, or none to scroll at all; or
    // whether the screen tells neither, the list's tooltip showing while the pointer rests and
    // hidden by the wheel.
    enum class Pane { scrolls, stands, untold };

    // Clicks the control, as a person gives it the keys; whether it took them.
    bool click(const QString& window, const Stop& control) {
        park(window, placeOf(control));
        const std::size_t before = focusStops().size();
        xdotool({"click", "1"});
        return waitFor([&] {
            const std::vector<Stop> stops = focusStops();
            return stops.size() > before && stops.back() == control;
        });
    }

    // Parks the pointer over the drop-down list and turns the wheel down, then up again. After
    // each way (a list turned back would show its first choice again) nothing the project, its
    // history or the defaults hold has changed, and the pane under the pointer has scrolled, or
    // where it has nowhere to scroll nothing on the screen has changed; no control took the keys.
    void wheelChangesNothingOver(const QString& window, const Stop& list, int notches, Pane pane) {
        SCOPED_TRACE(told(list));
        park(window, placeOf(list));
        const QImage before = settledScreen();
        const Saved kept = saved();
        const std::size_t stops = focusStops().size();
        const auto nothingChanged = [&](const char* way) {
            SCOPED_TRACE(way);
            // A change is saved at once and its undo step a second later: they are given the time
            // to show, which is time enough for the notches to be drawn too.
            EXPECT_FALSE(waitFor([&] { return saved() != kept; }, 2500)) << "the wheel changed what is saved";
            const Saved now = saved();
            EXPECT_EQ(now.project, kept.project);
            EXPECT_EQ(now.steps, kept.steps);
            EXPECT_EQ(now.defaults, kept.defaults);
            if (pane == Pane::stands) {
                EXPECT_TRUE(settledScreen() == before) << "the window changed under the wheel";
            }
        };

        turnTheWheel(notches, true);
        if (pane == Pane::scrolls) {
            EXPECT_TRUE(waitFor([&] { return grabScreen() != before; }, 5000)) << "the pane did not scroll";
        }
        nothingChanged("down");
        turnTheWheel(notches, false);
        nothingChanged("up");
        EXPECT_EQ(focusStops().size(), stops) << "the wheel gave a control the keys: " << told(focusStops().back());
    }

    static bool isList(const Stop& stop) { return stop.kind == "QComboBox" || stop.kind == "LanguagePicker"; }

    // Starts the editor on a new project and opens the inspector's tab by Tab and Return: the
    // project window and its video viewer, which holds the keys as the window opens; none where a
    // step failed, told as a failure.
    std::optional<std::pair<QString, Stop>> inspectorTabOfANewProject(const std::string& tab) {
        const QString window = projectWindowWithAStop();
        if (window.isEmpty()) {
            ADD_FAILURE() << "no project window with a control holding the keys: " << shown();
            return std::nullopt;
        }
        const Stop viewer = focusStops().front();
        if (viewer.kind != "PictureArea") {
            ADD_FAILURE() << "the window opened with the keys on " << told(viewer);
            return std::nullopt;
        }
        if (!tabTo([&](const Stop& stop) { return stop.kind == "IconButton" && stop.name == tab; })) {
            ADD_FAILURE() << "Tab never reached the " << tab << " tab";
            return std::nullopt;
        }
        key("Return");
        return std::pair(window, viewer);
    }
};

// With the keys on the video viewer, where the window opens with them, and the pointer over the
// inspector: each list reached by Tab, which scrolls it into view, and the viewer clicked.
TEST_F(PrivateDisplayWheel, AWheelOverTheVideosAspectScrollsTheInspectorAndChangesNothing) {
    const auto opened = inspectorTabOfANewProject("Inspector");
    ASSERT_TRUE(opened);
    const QString window = opened->first;
    const Stop viewer = opened->second;
    const std::optional<Stop> aspect = tabTo(isList);
    ASSERT_TRUE(aspect) << "Tab never reached the Aspect list";
    ASSERT_TRUE(click(window, viewer)) << "a click did not give the viewer the keys";
    wheelChangesNothingOver(window, *aspect, 3, Pane::scrolls);
}

TEST_F(PrivateDisplayWheel, AWheelOverTheCaptionStylesListsScrollsTheTabAndChangesNothing) {
    const auto opened = inspectorTabOfANewProject("Captions");
    ASSERT_TRUE(opened);
    const QString window = opened->first;
    const Stop viewer = opened->second;
    // Adjust unfolded, for the style's own lists.
    ASSERT_TRUE(tabTo([](const Stop& stop) { return stop.name == "Adjust"; })) << "Tab never reached Adjust";
    key("Return");

    const auto scope = [](const Stop& stop) { return isList(stop) && stop.name.starts_with("Change the style for"); };
    // Comes In, then Goes Out: the lists of the page that have no name of their own.
    const auto unnamed = [](const Stop& stop) { return isList(stop) && stop.name.empty(); };
    const auto wheelOver = [&](const std::function<std::optional<Stop>()>& reach, const char* name, int notches) {
        SCOPED_TRACE(name);
        const std::optional<Stop> list = reach();
        ASSERT_TRUE(list) << "Tab never reached " << name;
        ASSERT_TRUE(click(window, viewer)) << "a click did not give the viewer the keys";
        wheelChangesNothingOver(window, *list, notches, Pane::scrolls);
    };
    wheelOver([&] { return tabTo(unnamed); }, "Comes In", 11);
    wheelOver([&] { return tabTo(unnamed) ? tabTo(unnamed) : std::nullopt; }, "Goes Out", 4);
    wheelOver([&] { return tabTo(scope); }, "This Video / Every Video", 4);
}

// With the keys on the list itself, Tab having brought them there.
TEST_F(PrivateDisplayWheel, AWheelOverTheTranscriptionLanguageInSettingsChangesNothing) {
    const auto [window, settings] = settingsOfANewProject();
    ASSERT_FALSE(settings.isEmpty()) << "Ctrl+, did not open Settings with the keys: " << shown();
    ASSERT_EQ(nameOf(settings), "General");
    const std::optional<Stop> language = tabTo(isList);
    ASSERT_TRUE(language) << "Tab never reached the Language list";
    wheelChangesNothingOver(settings, *language, 2, Pane::untold);
}

TEST_F(PrivateDisplayWheel, AWheelOverAToolsPermissionInSettingsScrollsThePaneAndChangesNothing) {
    const auto [window, settings] = settingsOfANewProject();
    ASSERT_FALSE(settings.isEmpty()) << "Ctrl+, did not open Settings with the keys: " << shown();
    for (int pane = 0; pane < 3; ++pane) key("ctrl+Next");
    ASSERT_TRUE(waitFor([&] { return nameOf(settings) == "MCP"; })) << "Ctrl+Page Down did not reach MCP: " << shown();
    // The Preset, then the first tool's permission.
    ASSERT_TRUE(tabTo(isList)) << "Tab never reached the Preset";
    const std::optional<Stop> permission = tabTo(isList);
    ASSERT_TRUE(permission) << "Tab never reached a tool's permission";
    wheelChangesNothingOver(settings, *permission, 3, Pane::scrolls);
}

// The sheet opens with the keys on its frame rate; nothing on it scrolls.
TEST_F(PrivateDisplayWheel, AWheelOverTheExportSheetsFrameRateChangesNothing) {
    const auto [window, sheet] = exportSheetOfANewProject(4);
    ASSERT_FALSE(sheet.isEmpty()) << "Ctrl+E did not bring the Export sheet with the keys: " << shown();
    ASSERT_TRUE(waitFor([&] { return !focusStops().empty() && isList(focusStops().back()); }))
        << "the frame rate does not hold the keys";
    wheelChangesNothingOver(sheet, focusStops().back(), 3, Pane::stands);
}

}  // namespace
}  // namespace tarvi
