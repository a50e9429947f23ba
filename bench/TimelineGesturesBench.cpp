// Pointer work on the timeline pane of a video of 2,000 cuts (bench/support's timeline pane): a
// hover with skimming on up to the player's seek, a box selection's movement with the paint it
// causes, and a trim's movement with the edit, the editor's signal and the paint.

#include <benchmark/benchmark.h>

#include <QMouseEvent>

#include "bench/support/TimelinePane.h"

namespace tarvi::bench {
namespace {

void send(TimelineTrack& track, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, at, track.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&track, &event);
}

double bandMiddle(const TimelineTrack& track, TimelineRow row) {
    for (const auto& band : track.geometry().rows())
        if (band.row == row) return (band.top + band.bottom) / 2;
    return 0;
}

// The pointer moving over the picture row with skimming on and the player paused: the blade
// position, the focus and the skim, up to the player's seek (the platform player is a fake).
void hoverWithSkimming(benchmark::State& state) {
    TimelinePane pane;
    Editor& editor = *pane.bench.editor;
    editor.setSkimming(true);
    editor.setTool(Tool::select);
    pane.track().setOffset(pane.track().contentWidth() / 2);
    settle();
    const double y = bandMiddle(pane.track(), TimelineRow::picture);
    int step = 0;
    for (auto _ : state) {
        const double x = 200 + 37 * (step++ % 20);
        send(pane.track(), QEvent::MouseMove, {x, y}, Qt::NoButton, Qt::NoButton);
    }
    // The last skim's video time, to show that the pointer skimmed.
    state.counters["bladeTime"] = pane.track().hover().bladeX().value_or(-1) / pane.track().scale();
}
BENCHMARK(hoverWithSkimming)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A box drawn from below the rows up into the ruler, widening and narrowing at each movement:
// the picks of every row it covers, then a paint of the track.
void boxSelection(benchmark::State& state) {
    TimelinePane pane;
    // Tall enough to leave bare background under the rows.
    pane.view->resize(pane.view->width(), static_cast<int>(pane.track().contentHeight()) + 200);
    settle();
    pane.canvas = QImage(pane.track().size(), QImage::Format_ARGB32_Premultiplied);
    pane.track().setOffset(pane.track().contentWidth() / 2);
    const double below = pane.track().contentHeight() + 20;
    send(pane.track(), QEvent::MouseButtonPress, {100, below}, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const double x = 600 + 40 * (step++ % 10);
        send(pane.track(), QEvent::MouseMove, {x, 20}, Qt::NoButton, Qt::LeftButton);
        pane.paint();
    }
    send(pane.track(), QEvent::MouseButtonRelease, {600, 20}, Qt::LeftButton, Qt::NoButton);
    state.counters["picks"] = static_cast<double>(pane.bench.editor->timelinePicks().size());
    state.counters["paintsPerSecond"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(boxSelection)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A trim of a visible cut's start edge: each movement snaps the edge to the transcript, edits the
// live project, sends the editor's signal (the track lays its rows out again) and paints.
void trimMovement(benchmark::State& state) {
    TimelinePane pane;
    TimelineTrack& track = pane.track();
    track.setOffset(track.contentWidth() / 2);
    settle();
    const double scale = track.scale();
    const auto [first, last] = track.layout().cutsBetween(track.offset(), track.offset() + track.width(), scale);
    const std::size_t cut = first + 2;
    const double left = track.layout().span(cut, scale).first - track.offset();
    const double y = bandMiddle(track, TimelineRow::picture);
    send(track, QEvent::MouseButtonPress, {left + 2, y}, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const double x = left + 2 + ((step++ % 2 == 0) ? 12 : 24);
        send(track, QEvent::MouseMove, {x, y}, Qt::NoButton, Qt::LeftButton);
        pane.paint();
    }
    send(track, QEvent::MouseButtonRelease, {left + 2, y}, Qt::LeftButton, Qt::NoButton);
    state.counters["cutsShown"] = static_cast<double>(last - first);
}
BENCHMARK(trimMovement)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tarvi::bench
