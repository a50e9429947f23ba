// Main-thread time of the editor's edits on a large project: 200 sources, 2,000 clips, 60,000
// transcript lines and 50 videos. Composition builds, saves and history writes run on workers.

#include <benchmark/benchmark.h>

#include "bench/support/BenchEditor.h"
#include "bench/support/LargeProject.h"

namespace tarvi::bench {
namespace {

void renameClip(Editor& editor, int i) {
    editor.edit("Rename", [i](Project& project) { project.clips[1000].name = "Take " + std::to_string(i); });
}

void commitOneClipChange(benchmark::State& state) {
    BenchEditor bench(largeProject());
    settle();
    int i = 0;
    for (auto _ : state) renameClip(*bench.editor, ++i);
}
BENCHMARK(commitOneClipChange)->Unit(benchmark::kMillisecond);

// The first commit after opening a project whose clips were never coded before.
void firstCommitAfterOpening(benchmark::State& state) {
    BenchEditor bench(largeProject());
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Project fresh = largeProject();
        for (auto& clip : fresh.clips) clip.id = Uuid::random();
        std::set<Uuid> missing = bench.editor->missing();
        bench.editor.reset();
        bench.open(std::move(fresh), std::move(missing));
        settle();  // what opening does on workers meanwhile
        state.ResumeTiming();
        renameClip(*bench.editor, ++i);
    }
}
BENCHMARK(firstCommitAfterOpening)->Unit(benchmark::kMillisecond)->Iterations(20);

void undoAndRedo(benchmark::State& state) {
    BenchEditor bench(largeProject());
    settle();
    for (int i = 0; i < 10; ++i) renameClip(*bench.editor, i);
    bool back = true;
    for (auto _ : state) {
        // Alternating keeps a step to undo and one to redo.
        if (back)
            bench.editor->undo();
        else
            bench.editor->redo();
        back = !back;
    }
}
BENCHMARK(undoAndRedo)->Unit(benchmark::kMillisecond);

// One step of a trim drag: the cut's end moves and the views are told.
void dragStep(benchmark::State& state) {
    BenchEditor bench(largeProject());
    settle();
    int told = 0;
    QObject::connect(bench.editor.get(), &Editor::projectChanged, [&told] { ++told; });
    int i = 0;
    for (auto _ : state) {
        const double end = 3.0 + (++i % 100) * 0.01;
        bench.editor->drag("Trim", [end](Project& project) {
            Video& video = project.videos[10];
            video.trim(video.cuts[3].id, false, end, 3600);
        });
    }
    benchmark::DoNotOptimize(told);
}
BENCHMARK(dragStep)->Unit(benchmark::kMillisecond);

// What writing the undo history costs the main thread; the writing itself is on a worker.
void historyWriteOnTheMainThread(benchmark::State& state) {
    const History stored = fullHistory();
    BenchEditor bench(largeProject(), &stored);
    settle();
    for (auto _ : state) {
        bench.editor->writeHistory();
        state.PauseTiming();
        bench.saver->flush();
        state.ResumeTiming();
    }
}
BENCHMARK(historyWriteOnTheMainThread)->Unit(benchmark::kMillisecond)->Iterations(10);

// Opening an editor on a package with a full history: the reading happens on a worker.
void openWithFullHistory(benchmark::State& state) {
    const History stored = fullHistory();
    BenchEditor bench(largeProject(), &stored);
    settle();
    for (auto _ : state) {
        state.PauseTiming();
        std::set<Uuid> missing = bench.editor->missing();
        Project project = bench.editor->project();
        bench.editor.reset();
        state.ResumeTiming();
        bench.open(std::move(project), std::move(missing));
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(openWithFullHistory)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tarvi::bench
