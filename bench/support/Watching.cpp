/*
 * Shows the split video in a viewer and records when each picture is painted and how long the
 * player's clock stands. A picture's time is noted under its key when the playback changes frame,
 * and looked up when the view reports that key painted. All of this happens in event handlers, so
 * the records grow only while the event loop turns, as in runFor() and runUntil().
 */
#include "bench/support/Watching.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "app/Window/Viewer/PlayerLayerView.h"
#include "app/Window/Viewer/SourceViewer.h"
#include "app/Window/Viewer/VideoViewer.h"
#include "bench/support/EventLoop.h"

namespace tarvi::bench {

// Each combination of arguments is made on its first use and kept to the end of the process, so
// the reference stays good.
Footage& footageOnce(int keyEvery, int megabits, FootageSound sound) {
    static std::map<std::tuple<int, int, FootageSound>, std::unique_ptr<Footage>> made;
    auto& footage = made[{keyEvery, megabits, sound}];
    if (!footage) footage = std::make_unique<Footage>(keyEvery, megabits, sound);
    return *footage;
}

double secondsSince(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }

Watching::Watching(const SplitVideo& video, bool inSource) : playing(video.project, video.composition), inSource(inSource) {
    PlayerLayerView* view = nullptr;
    if (inSource) {
        playing.editor->setMissing({});
        playing.editor->holdSource(video.project.sources.front().id);
        auto source = std::make_unique<SourceViewer>(*playing.editor);
        source->resize(640, 480);
        view = source->findChild<PlayerLayerView*>();
        viewer = std::move(source);
    } else {
        auto program = std::make_unique<VideoViewer>(*playing.editor);
        program->resize(520, 1000);
        view = &program->programView();
        viewer = std::move(program);
    }
    viewer->show();
    // Started before the handlers are connected, as they read it.
    watch.start();
    QObject::connect(&playback(), &Playback::frameChanged,
                     [this] { frameTimes[playback().frame().cacheKey()] = player().shownTime(); });
    QObject::connect(view, &PlayerLayerView::newPicturePainted, [this](qint64 picture) {
        const auto found = frameTimes.find(picture);
        if (found == frameTimes.end()) return;
        painted.push_back(Painted{secondsSince(watch), found->second, player().currentTime()});
        // Drops the pictures before this one, which were replaced unpainted, and relies on keys
        // growing: with 5, 6 and 8 noted, painting 8 removes 5 and 6. The painted one itself stays
        // until a later one is painted.
        frameTimes.erase(frameTimes.begin(), found);
    });
    sampler.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sampler, &QTimer::timeout, [this] { sample(); });
    sampler.start(2);
    // Returns after 30 s even if nothing was painted.
    runUntil([this] { return !painted.empty(); }, 30000);
}

void Watching::sample() {
    const double now = secondsSince(watch);
    const double time = player().currentTime();
    // Any move of the clock, or any speed but normal, starts the stand anew, so a pause does not
    // count. A clock that last moved at 3.000 s and reads the same at 3.040 s has stood 0.040 s.
    if (player().rate() != 1 || time != lastClock) {
        lastClock = time;
        clockMovedAt = now;
        return;
    }
    longestStill = std::max(longestStill, now - clockMovedAt);
}

void Watching::restAt(double place) {
    playback().seek(place);
    // One frame of tolerance, as `place` may fall between two pictures: 12 s accepts about 11.97
    // to 12.03. After 10 s it goes on regardless.
    runUntil([&] { return !painted.empty() && std::abs(painted.back().frame - place) <= kFrame; }, 10000);
    runFor(400);
}

}  // namespace tarvi::bench
