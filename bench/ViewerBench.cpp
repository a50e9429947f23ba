// The viewers while playing and scrubbing: a 1080p frame report painted into the video viewer,
// a position report on a video of 2,000 cuts, a pointer move on the video strip, and a repaint
// of the viewer at a new size during a window resize. Each iteration's main-thread time is
// measured; "p95_ms" is its 95th percentile.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/Support/EditorHarness.h"
#include "app/Window/Viewer/PlayerLayerView.h"
#include "app/Window/Viewer/VideoStrip.h"
#include "app/Window/Viewer/VideoViewer.h"
#include "bench/support/BenchApplication.h"

namespace tarvi::bench {
namespace {

using Clock = std::chrono::steady_clock;

// A horizontal video of `cuts` cuts of 3 s each from two sources.
Project videoOf(int cuts) {
    Project project = smallProject();
    project.sources[0].length = 10000;
    project.sources[1].length = 10000;
    Video& video = project.videos[0];
    video.aspect = Video::Aspect::horizontal;
    video.cuts.clear();
    for (int i = 0; i < cuts; ++i)
        video.cuts.push_back(Cut{.source = project.sources[static_cast<std::size_t>(i % 2)].id, .start = 3.0 * i,
                                 .end = 3.0 * i + 3});
    return project;
}

std::shared_ptr<const graphics::PixelBuffer> hdFrame(int shade) {
    auto buffer = std::make_shared<graphics::PixelBuffer>(1920, 1080);
    const auto colour = static_cast<std::uint32_t>(0xff000000u | static_cast<std::uint32_t>(shade) * 0x010101u);
    for (int y = 0; y < 1080; ++y) std::fill(buffer->row(y), buffer->row(y) + 1920, colour);
    return buffer;
}

// A viewer of a loaded video, shown in a window of the given size.
struct Viewing {
    explicit Viewing(int cuts, QSize size = {960, 700}) : harness(videoOf(cuts)) {
        harness.finishAll();
        EditorHarness::settle();
        viewer.resize(size);
        viewer.show();
        QApplication::processEvents();
    }
    EditorHarness harness;
    VideoViewer viewer{*harness.editor};
};

void report(benchmark::State& state, std::vector<double>& milliseconds) {
    std::sort(milliseconds.begin(), milliseconds.end());
    if (milliseconds.empty()) return;
    state.counters["p95_ms"] = milliseconds[milliseconds.size() * 95 / 100];
}

// Paints what is due now, as the window's next update would.
void paintDue(QWidget& window) {
    QApplication::processEvents();
    QEvent request(QEvent::UpdateRequest);
    QApplication::sendEvent(&window, &request);
}

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void framePaint(benchmark::State& state) {
    needApplication();
    Viewing viewing(20);
    const std::array frames{hdFrame(40), hdFrame(200)};
    std::vector<double> times;
    int next = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        viewing.harness.videoPlayer().show(frames[static_cast<std::size_t>(next++ % 2)]);
        viewing.viewer.programView().repaint();
        times.push_back(since(start));
    }
    report(state, times);
}
BENCHMARK(framePaint)->Unit(benchmark::kMillisecond);

void timeReport(benchmark::State& state) {
    needApplication();
    Viewing viewing(static_cast<int>(state.range(0)));
    Playback& player = viewing.harness.editor->playback();
    std::vector<double> times;
    double at = 0;
    for (auto _ : state) {
        at = at > 1000 ? 0 : at + 1.0 / 30;
        const auto start = Clock::now();
        player.tick(at);  // a position report, as the player sends 30 times a second
        paintDue(viewing.viewer);
        times.push_back(since(start));
    }
    report(state, times);
}
BENCHMARK(timeReport)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

void scrubMove(benchmark::State& state) {
    needApplication();
    Viewing viewing(2000);
    VideoStrip& strip = viewing.viewer.strip();
    const QPointF origin(1, 19);
    QMouseEvent press(QEvent::MouseButtonPress, origin, strip.mapToGlobal(origin), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&strip, &press);
    std::vector<double> times;
    double x = 1;
    for (auto _ : state) {
        x = x > strip.width() - 2 ? 1 : x + 0.5;  // a slow forward sweep
        const QPointF at(x, 19);
        QMouseEvent move(QEvent::MouseMove, at, strip.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        const auto start = Clock::now();
        QApplication::sendEvent(&strip, &move);
        paintDue(viewing.viewer);
        times.push_back(since(start));
    }
    report(state, times);
}
BENCHMARK(scrubMove)->Unit(benchmark::kMicrosecond);

void resizePaint(benchmark::State& state) {
    needApplication();
    Viewing viewing(2000);
    viewing.harness.videoPlayer().show(hdFrame(120));
    std::vector<double> times;
    int step = 0;
    for (auto _ : state) {
        const int grow = step++ % 40;
        const auto start = Clock::now();
        viewing.viewer.resize(800 + grow * 4, 600 + grow * 2);
        viewing.viewer.repaint();
        times.push_back(since(start));
    }
    report(state, times);
}
BENCHMARK(resizePaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
