#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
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
#include "app/Window/Timeline/CaptionRow.h"
#include "app/Window/Timeline/TimelineGeometry.h"
#include "core/History/PackageHistory.h"

namespace tarvi {
namespace {

// A file's whole text; empty when there is none.
std::string textOf(const Path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The timeline's track as the screen shows it, in the screen's coordinates: its ruler and its
// captions row, the rows it is told by, and how far a turn of the wheel moved them sideways.
class ShownTrack {
public:
    ShownTrack(QPoint topLeft, int width) : topLeft_(topLeft), width_(width) {
        for (const TimelineGeometry::Band& band : TimelineGeometry{}.rows())
            if (band.row == TimelineRow::picture) picture_ = band;
            else if (band.row == TimelineRow::captions) captions_ = band;
    }

    // The point of the screen in the middle of the cuts' row, that far from the track's left edge.
    QPoint overACut(int x) const { return topLeft_ + QPoint(x, middle(picture_)); }
    // The middle of the first stretch of the captions row, 12 points or wider, that holds a
    // caption or holds none; none where there is no such stretch. A caption's block shows another
    // colour just below its top than the row's own at the row's very top, where no block reaches.
    std::optional<QPoint> overTheCaptions(const QImage& screen, bool aCaption) const {
        const int blockTop = at(captions_.top + CaptionBlock::top + 2);
        const int rowTop = at(captions_.top + 1);
        int run = 0;
        for (int x = clear; x < width_ - edge; ++x) {
            const bool caption = screen.pixel(topLeft_.x() + x, topLeft_.y() + blockTop) !=
                                 screen.pixel(topLeft_.x() + x, topLeft_.y() + rowTop);
            run = caption == aCaption ? run + 1 : 0;
            if (run == 12) return topLeft_ + QPoint(x - 6, middle(captions_));
        }
        return std::nullopt;
    }

    // How far the ruler's and the captions' picture moved sideways from one screen to the next,
    // to the right when positive: the shift under which the two show the same on most of what
    // both show, and on 99 hundredths of it at least (the nearest to none among equals); none
    // where no shift does.
    std::optional<int> moved(const QImage& before, const QImage& after) const {
        const int rows[][2] = {{0, at(TimelineGeometry::rulerHeight)}, {at(captions_.top), at(captions_.bottom)}};
        std::optional<int> best;
        double bestShare = 0.99;
        for (int shift = -farthest; shift <= farthest; ++shift) {
            long same = 0;
            long all = 0;
            for (const auto& [top, bottom] : rows)
                for (int y = top; y < bottom; ++y) {
                    const QRgb* was = line(before, y);
                    const QRgb* is = line(after, y);
                    for (int x = std::max(edge, edge + shift); x < std::min(width_ - edge, width_ - edge + shift); ++x) {
                        ++all;
                        if (is[x] == was[x - shift]) ++same;
                    }
                }
            const double share = all > 0 ? double(same) / double(all) : 0;
            if (share > bestShare || (share == bestShare && best && std::abs(shift) < std::abs(*best))) {
                bestShare = share;
                best = shift;
            }
        }
        return best;
    }
    // What the ruler and the captions row show, to tell a change. (The cuts' row shows its stills
    // as they load.)
    std::pair<QImage, QImage> rows(const QImage& screen) const {
        return {screen.copy(QRect(topLeft_, QSize(width_, at(TimelineGeometry::rulerHeight)))),
                screen.copy(QRect(topLeft_.x(), topLeft_.y() + at(captions_.top), width_, at(captions_.bottom - captions_.top)))};
    }

private:
    // Columns left out at each side, where the ring round the track with the keys is drawn; the
    // columns by the playhead, where a caption and a gap are not looked for; and the farthest a
    // notch moves the track.
    static constexpr int edge = 4;
    static constexpr int clear = 100;
    static constexpr int farthest = 400;
    // The screen's pixels from the track's left edge, that far down the track.
    const QRgb* line(const QImage& screen, int y) const {
        return reinterpret_cast<const QRgb*>(screen.constScanLine(topLeft_.y() + y)) + topLeft_.x();
    }
    static int at(double y) { return static_cast<int>(y); }
    static int middle(const TimelineGeometry::Band& band) { return at((band.top + band.bottom) / 2); }

    QPoint topLeft_;
    int width_;
    TimelineGeometry::Band picture_;
    TimelineGeometry::Band captions_;
};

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

    // Lines said in the first second of every two of the project's one source: on the timeline a
    // caption for each, with a gap after it.
    void sayEveryOtherSecond() const {
        Project project = ProjectPackage::read(package);
        Transcript said;
        for (int second = 0; second < project.sources[0].length; second += 2)
            said.lines.push_back(Line{.start = double(second), .end = second + 1.0, .text = "Said at " + std::to_string(second)});
        project.transcripts[project.sources[0].id] = said;
        ProjectPackage::write(project, package);
    }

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

// A mouse wheel turned over the zoomed-in timeline, over a cut, a caption and a gap between
// captions, one notch at a time as a mouse's wheel and a touchpad's swipes send them: a notch
// down or up scrolls the track sideways, later or earlier in the video, by what a sideways notch
// scrolls it, and changes nothing else: the playhead stays, nothing is saved and no control takes
// the keys. The track is reached by Tab, which shows where it lies.
TEST_F(PrivateDisplayWheel, AWheelOverTheZoomedTimelineScrollsItSidewaysAndChangesNothing) {
    makeProject(60);
    sayEveryOtherSecond();
    start();
    const QString window = projectWindow();
    ASSERT_FALSE(window.isEmpty()) << "no project window with the keys: " << shown();
    const std::optional<double> playhead = timeAtRate(0);
    ASSERT_TRUE(playhead) << "no transport line";
    const std::optional<Stop> track = tabTo([](const Stop& stop) { return stop.kind == "TimelineTrack"; });
    ASSERT_TRUE(track) << "Tab never reached the timeline";
    const QRect frame = frameOf(window);
    const ShownTrack timeline(frame.topLeft() + placeOf(*track), frame.width() - placeOf(*track).x());
    for (int zoom = 1; zoom <= 3; ++zoom) {
        const QImage before = grabScreen();
        key("ctrl+equal");
        ASSERT_TRUE(waitFor([&] { return timeline.rows(grabScreen()) != timeline.rows(before); })) << "Zoom In " << zoom << " changed nothing";
    }
    const QImage zoomed = settledScreen();
    const Saved kept = saved();
    const std::size_t stops = focusStops().size();

    const std::optional<QPoint> caption = timeline.overTheCaptions(zoomed, true);
    const std::optional<QPoint> gap = timeline.overTheCaptions(zoomed, false);
    ASSERT_TRUE(caption && gap) << "the captions row shows no caption and gap side by side";
    const std::pair<const char*, QPoint> places[] = {{"a cut", timeline.overACut(300)}, {"a caption", *caption}, {"a gap", *gap}};
    for (const auto& [name, place] : places) {
        SCOPED_TRACE(name);
        xdotool({"mousemove", "--sync", QString::number(place.x()), QString::number(place.y())});
        const QImage parked = settledScreen();
        keep(parked, QStringLiteral("timeline-wheel-over-%1").arg(QString::fromUtf8(name).mid(2)));
        // One notch of a button, as a wheel or a swipe sends it; how far it moved the track.
        const auto notch = [&](const char* button) -> std::optional<int> {
            const QImage before = settledScreen();
            xdotool({"click", button});
            if (!waitFor([&] { return timeline.rows(grabScreen()) != timeline.rows(before); }, 5000)) return 0;
            return timeline.moved(before, settledScreen());
        };
        const std::optional<int> down = notch("5");
        ASSERT_TRUE(down && *down < 0) << "a notch down did not scroll the track to later in the video";
        // Down once more and right (as a touchpad's sideways swipe or a wheel's tilt sends it),
        // then back by up, up and left.
        for (const auto& [button, by] : {std::pair("5", *down), std::pair("7", *down), std::pair("4", -*down),
                                         std::pair("4", -*down), std::pair("6", -*down)}) {
            SCOPED_TRACE(button);
            EXPECT_EQ(notch(button), by);
        }
        EXPECT_TRUE(waitFor([&] { return timeline.rows(grabScreen()) == timeline.rows(parked); }, 5000))
            << "the notches back did not bring the track back where it stood";
    }
    const std::optional<Transport> now = transport();
    ASSERT_TRUE(now);
    EXPECT_EQ(now->time, *playhead) << "the wheel moved the playhead";
    EXPECT_FALSE(waitFor([&] { return saved() != kept; }, 2500)) << "the wheel changed what is saved";
    EXPECT_EQ(focusStops().size(), stops) << "the wheel gave a control the keys: " << told(focusStops().back());
}

}  // namespace
}  // namespace tarvi
