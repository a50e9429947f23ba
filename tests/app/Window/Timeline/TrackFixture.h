#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "app/Support/EditorHarness.h"
#include "app/Window/Timeline/TimelineTrack.h"
#include "app/Window/Timeline/TimelineView.h"
#include "core/Playbooks/Library.h"
#include "core/Playbooks/ListingCache.h"
#include "core/Playbooks/Playbooks.h"

namespace tarvi {

// A timeline pane on an editor whose first video is open, its footage present (stills and sounds
// simply cannot be made from the absent files), headers off and the track `width` points wide, so
// that a 10 s video is drawn at 100 points per second. The playbook library is an empty
// temporary folder, so only stock playbooks are found.
class TrackFixture : public testing::Test {
public:
    static constexpr int trackWidth = 1024;

    TrackFixture() {
        Library::setOverride(libraryRoot.path() / "Library");
        Playbooks::cache().clear();
    }
    ~TrackFixture() override {
        view.reset();
        h.reset();
        Library::setOverride(std::nullopt);
        Playbooks::cache().clear();
    }

    // A project of two sources, interview.mov and b-roll.mov, and clip C07 over 60–80 s of the
    // first; its one video is given the cuts and look.
    static Project projectWith(std::vector<Cut> cuts, std::optional<Look> look = std::nullopt) {
        Project project;
        project.sources = {Source{.path = "/nowhere/interview.mov", .length = 600},
                           Source{.path = "/nowhere/b-roll.mov", .length = 300}};
        project.clips = {Clip{.number = 7, .source = project.sources[0].id, .start = 60, .end = 80}};
        Video video{.number = 1, .title = "Trip"};
        video.cuts = std::move(cuts);
        video.look = std::move(look);
        project.videos.push_back(std::move(video));
        return project;
    }

    // Three cuts: the interview's 0–3 s and 10–13 s, then the b-roll's 0–4 s; at 100 points per
    // second they lie at x 0–300, 300–600 and 600–1000.
    static Project threeCutVideo() {
        Project project = projectWith({});
        auto& cuts = project.videos.front().cuts;
        cuts.push_back(Cut{.source = project.sources[0].id, .start = 0, .end = 3});
        cuts.push_back(Cut{.source = project.sources[0].id, .start = 10, .end = 13});
        cuts.push_back(Cut{.source = project.sources[1].id, .start = 0, .end = 4});
        return project;
    }

protected:
    void open(const Project& project, int width = trackWidth) {
        h = std::make_unique<EditorHarness>(project);
        editor().setMissing({});
        editor().setHeaders(false);
        editor().setOpenVideo(project.videos.front().id);
        h->finishAll();
        view = std::make_unique<TimelineView>(editor(), h->preferences);
        view->resize(width, 400);
        view->show();
        QCoreApplication::processEvents();
    }

    Editor& editor() { return *h->editor; }
    TimelineTrack& track() { return view->track(); }
    const Uuid& source(std::size_t i) { return editor().project().sources[i].id; }
    const Video& video() { return *editor().video(); }

    // A point of the track widget at track x, in the middle of a row (or `down` points into it).
    QPoint at(double x, TimelineRow row, std::optional<double> down = std::nullopt) {
        for (const auto& band : track().geometry().rows())
            if (band.row == row)
                return QPointF(x - track().offset(), band.top + down.value_or((band.bottom - band.top) / 2)).toPoint();
        ADD_FAILURE() << "no such row";
        return {};
    }

    // A press at one point, moves and a release at another, as the pointer makes them.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(&track(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(&track(), (from + to) / 2);
        QTest::mouseMove(&track(), to);
        QTest::mouseRelease(&track(), Qt::LeftButton, Qt::NoModifier, to);
    }
    void click(QPoint point) { drag(point, point); }

    std::vector<std::string> steps() {
        std::vector<std::string> names;
        for (const auto& step : editor().history().past()) names.push_back(step.name);
        return names;
    }

    // The titles of the context menu at a point, separators as empty texts.
    std::vector<QString> menuTitles(QPoint point) {
        std::vector<QString> titles;
        if (const auto menu = track().menuAt(point))
            for (QAction* action : menu->actions()) titles.push_back(action->text());
        return titles;
    }
    // Chooses the item of that title of the context menu at a point.
    void choose(QPoint point, const QString& title) {
        const auto menu = track().menuAt(point);
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            if (action->text() == title) return action->trigger();
        ADD_FAILURE() << "no item " << title.toStdString();
    }

    TemporaryFolder libraryRoot;
    std::unique_ptr<EditorHarness> h;
    std::unique_ptr<TimelineView> view;
};

}  // namespace tarvi
