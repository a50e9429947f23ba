// Main-thread time of the editor's commands on the large project, commit included (the save runs
// on a worker), and of snapping on a video of 2,000 cuts.

#include <benchmark/benchmark.h>

#include "bench/support/BenchEditor.h"
#include "bench/support/LargeProject.h"

namespace tarvi::bench {
namespace {

// The undo, made with the clock stopped, gives every pass the same project; otherwise the edits
// would pile up and later passes would time a different one.
void blade(benchmark::State& state) {
    BenchEditor bench(largeProject());
    settle();
    Editor& editor = *bench.editor;
    for (auto _ : state) {
        editor.blade(2.0);
        state.PauseTiming();
        editor.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(blade)->Unit(benchmark::kMillisecond);

void rateThreeClips(benchmark::State& state) {
    BenchEditor bench(largeProject());
    settle();
    Editor& editor = *bench.editor;
    const std::vector<Uuid> clips{editor.project().clips[10].id, editor.project().clips[500].id,
                                  editor.project().clips[1500].id};
    bool favourite = true;
    for (auto _ : state) {
        // The rating switches between 1 and none, so from the second pass on each call changes the
        // clips without an undo in between.
        editor.rate(clips, favourite ? std::optional<std::int64_t>(1) : std::nullopt);
        favourite = !favourite;
    }
}
BENCHMARK(rateThreeClips)->Unit(benchmark::kMillisecond);

void removeThreeItems(benchmark::State& state) {
    BenchEditor bench(largeProject());
    settle();
    Editor& editor = *bench.editor;
    for (auto _ : state) {
        state.PauseTiming();
        // Looked up again in each pass, since the remove and undo before it changed the project;
        // the reference is last used before the removal.
        const Video& open = *editor.video();
        editor.setPicks({Pick::cut(open.cuts[1].id), Pick::shot(open.look->shots[0].id),
                         Pick::sound(open.look->sounds[0].id)});
        state.ResumeTiming();
        editor.removeAllPicked();
        state.PauseTiming();
        editor.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(removeThreeItems)->Unit(benchmark::kMillisecond);

void addToEnd(benchmark::State& state) {
    BenchEditor bench(largeProject());
    settle();
    Editor& editor = *bench.editor;
    for (auto _ : state) {
        state.PauseTiming();
        // Held anew with the clock stopped, so only the adding is timed; the undo below keeps the
        // video from growing pass by pass.
        editor.hold(editor.project().clips[700].id);
        state.ResumeTiming();
        editor.addToEnd();
        state.PauseTiming();
        editor.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(addToEnd)->Unit(benchmark::kMillisecond);

// The large project whose first video plays 2,000 cuts of 20 s, each over two spoken lines.
Project longVideoProject() {
    Project project = largeProject();
    Video& video = project.videos[0];
    video.cuts.clear();
    for (std::size_t i = 0; i < 2000; ++i) {
        // The integer division moves the start on by 300 s only once every source has had a cut.
        // With 200 sources, cuts 0 to 199 start at 5 s, cut 200 at 305 s and cut 1999 at 2705 s.
        const double start = static_cast<double>(i / project.sources.size()) * 300 + 5;
        video.cuts.push_back(Cut{.source = project.sources[i % project.sources.size()].id, .start = start, .end = start + 20});
    }
    return project;
}

// A drag over the timeline of an unchanged project.
void snappedWhileUnchanged(benchmark::State& state) {
    BenchEditor bench(longVideoProject());
    settle();
    Editor& editor = *bench.editor;
    const std::optional<Uuid> dragged = editor.video()->look->overlays[0].id;
    double time = 0;
    for (auto _ : state) {
        // The cuts last 40,000 s together. Going back to 0 after passing 39,000 keeps the time at
        // 39,037.3 or less, inside the video.
        time = time > 39000 ? 0 : time + 37.3;
        benchmark::DoNotOptimize(editor.snapped(time, 80, dragged));
    }
}
BENCHMARK(snappedWhileUnchanged)->Unit(benchmark::kMillisecond);

// A trim drag: each move changes the project, so each query works out the targets afresh.
void snappedAfterEachChange(benchmark::State& state) {
    BenchEditor bench(longVideoProject());
    settle();
    Editor& editor = *bench.editor;
    const Uuid trimmed = editor.video()->cuts[1000].id;
    int move = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // With 200 sources cut 1000 starts at 1505 s, so ends of 1520.0 to 1524.9 stay well after
        // its start. Move 1 gives 1520.1 and move 50 gives 1520.0; neighbouring moves differ, so
        // each trim is a change.
        const double end = 1520.0 + (++move % 50) * 0.1;
        editor.trim(trimmed, false, end);
        state.ResumeTiming();
        benchmark::DoNotOptimize(editor.snapped(20000.0 + move, 80, trimmed));
    }
}
BENCHMARK(snappedAfterEachChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
