// Recording and undoing one step on a large project, where the step's part is the whole list of
// 2,000 clips.

#include <benchmark/benchmark.h>

#include "bench/support/LargeProject.h"
#include "support/TemporaryFolder.h"
#include "core/History/History.h"
#include "core/History/PackageHistory.h"

namespace tarvi::bench {
namespace {

void recordOneClipChange(benchmark::State& state) {
    const Project& before = largeProject();
    Project after = before;
    after.clips[1000].name = "The jump";
    History history;
    for (auto _ : state) history.record("Rename", before, after);
}
BENCHMARK(recordOneClipChange)->Unit(benchmark::kMillisecond);

// The first step on a project whose clips were never coded before (just after opening it): every
// clip is encoded on both sides.
void recordFirstStep(benchmark::State& state) {
    // Made and thrown away outside the timed part.
    Project before;
    Project after;
    History history;
    for (auto _ : state) {
        state.PauseTiming();
        before = largeProject();
        for (auto& clip : before.clips) clip.id = Uuid::random();
        after = before;
        after.clips[1000].name = "The jump";
        history = History();
        state.ResumeTiming();
        history.record("Rename", before, after);
    }
}
BENCHMARK(recordFirstStep)->Unit(benchmark::kMillisecond);

void undoOneClipChange(benchmark::State& state) {
    const Project& before = largeProject();
    Project after = before;
    after.clips[1000].name = "The jump";
    History history;
    history.record("Rename", before, after);
    Project project = after;
    for (auto _ : state) {
        // Undo and redo alternate so that every undo has a step to undo; only undo is timed.
        benchmark::DoNotOptimize(history.undo(project));
        state.PauseTiming();
        history.redo(project);
        state.ResumeTiming();
    }
}
BENCHMARK(undoOneClipChange)->Unit(benchmark::kMillisecond);

// Opening a full history of one-clip changes: every step's part data is decoded to check it.
void readFullHistory(benchmark::State& state) {
    TemporaryFolder folder;
    ProjectPackage::writeHistory(fullHistory(), folder.path());
    for (auto _ : state) benchmark::DoNotOptimize(ProjectPackage::readHistory(folder.path()));
}
BENCHMARK(readFullHistory)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
