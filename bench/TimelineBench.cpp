// The timeline pane on a video of 2,000 cuts of the large project (a look of shots, playbook
// overlays, sounds and a song over it, captions from its 60,000 transcript lines): a paint of the
// visible track, with its caption blocks counted, the caption cues on opening and after a trim, paints while
// scrolling and zooming, the track's reaction to a project change during a block drag, and the
// heap allocations of a paint that shows what the one before it showed. The footage counts as present, so cuts draw
// their names, still bands, waveform backgrounds and quiet stretches; stills and loudness cannot
// be made from the absent files.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/support/TimelinePane.h"

namespace {

// Heap allocations of this process while counting is on.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace tarvi::bench {
namespace {

using Pane = TimelinePane;

void paintVisible(benchmark::State& state) {
    Pane pane;
    pane.track().setOffset(pane.track().contentWidth() / 2);
    settle();
    for (auto _ : state) pane.paint();
    const auto [first, last] = pane.track().layout().cutsBetween(pane.track().offset(),
                                                                 pane.track().offset() + pane.track().width(),
                                                                 pane.track().scale());
    state.counters["cutsShown"] = static_cast<double>(last - first);
}
BENCHMARK(paintVisible)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The visible track with its captions row, counting the caption blocks it draws; every block's
// text was laid out by the paint before, as on screen.
void paintWithCaptions(benchmark::State& state) {
    Pane pane;
    pane.track().setOffset(pane.track().contentWidth() / 2);
    settle();
    pane.paint();
    for (auto _ : state) pane.paint();
    const TimelineTrack& track = pane.track();
    std::size_t shown = 0;
    for (const CaptionBlock& block : track.layout().captions().blocks()) {
        const QRectF frame = block.frame(track.scale(), 0);
        if (frame.right() >= track.offset() && frame.left() <= track.offset() + track.width()) ++shown;
    }
    state.counters["captionsShown"] = static_cast<double>(shown);
    state.counters["captions"] = static_cast<double>(track.layout().captions().blocks().size());
}
BENCHMARK(paintWithCaptions)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The caption cues worked out again after a trim of one cut, as the track does at each movement,
// against all of them worked out afresh.
void captionCuesAfterATrim(benchmark::State& state) {
    Pane pane;
    Editor& editor = *pane.bench.editor;
    Video video = *editor.video();
    CaptionCueCache cache;
    cache.cues(video, editor.project());
    int step = 0;
    for (auto _ : state) {
        video.cuts[1000].end += (step++ % 2 == 0) ? 0.25 : -0.25;
        benchmark::DoNotOptimize(cache.cues(video, editor.project()).data());
    }
}
BENCHMARK(captionCuesAfterATrim)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The caption cues worked out the first time, as when the video is opened: a new cache each time.
void captionCuesOnOpening(benchmark::State& state) {
    Pane pane;
    const Editor& editor = *pane.bench.editor;
    for (auto _ : state) {
        CaptionCueCache cache;
        benchmark::DoNotOptimize(cache.cues(*editor.video(), editor.project()).data());
    }
}
BENCHMARK(captionCuesOnOpening)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void captionCuesAfresh(benchmark::State& state) {
    Pane pane;
    const Editor& editor = *pane.bench.editor;
    for (auto _ : state) benchmark::DoNotOptimize(CaptionCue::cues(*editor.video(), editor.project()).data());
}
BENCHMARK(captionCuesAfresh)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void scrolling(benchmark::State& state) {
    Pane pane;
    double offset = 0;
    for (auto _ : state) {
        offset += 37;
        pane.track().setOffset(offset);
        pane.paint();
    }
    state.counters["paintsPerSecond"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(scrolling)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void zooming(benchmark::State& state) {
    Pane pane;
    pane.track().setOffset(pane.track().contentWidth() / 3);
    int step = 0;
    for (auto _ : state) {
        pane.bench.editor->setZoom(40 + (step++ % 40));
        pane.paint();
    }
    state.counters["paintsPerSecond"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(zooming)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A block drag changes the look in the live project and tells the views: what the track does then,
// before it paints.
void projectChangeDuringDrag(benchmark::State& state) {
    Pane pane;
    Editor& editor = *pane.bench.editor;
    editor.beginDrag("Move Overlay");
    int step = 0;
    for (auto _ : state) {
        editor.project().videos.back().look->overlays[3].at += (step++ % 2 == 0) ? 0.25 : -0.25;
        emit editor.projectChanged();
    }
}
BENCHMARK(projectChangeDuringDrag)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Heap allocations of a paint that repeats the one before: few, and the same however many items show.
void steadyPaintAllocations(benchmark::State& state) {
    Pane pane;
    pane.bench.editor->setZoom(static_cast<double>(state.range(0)));
    settle();
    pane.paint();
    long counted = 0;
    for (auto _ : state) {
        allocations = 0;
        counting = true;
        pane.paint();
        counting = false;
        counted = allocations;
    }
    const auto [first, last] =
        pane.track().layout().cutsBetween(pane.track().offset(), pane.track().offset() + pane.track().width(),
                                          pane.track().scale());
    state.counters["cutsShown"] = static_cast<double>(last - first);
    state.counters["allocations"] = static_cast<double>(counted);
}
BENCHMARK(steadyPaintAllocations)->Arg(400)->Arg(100)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
