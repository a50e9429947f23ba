// Opening, saving and editing a large project: 200 sources, 2,000 clips, 60,000 transcript lines
// and 50 videos.

#include <benchmark/benchmark.h>

#include "bench/support/LargeProject.h"
#include "support/TemporaryFolder.h"
#include "core/Format/ProjectPackage.h"

namespace tarvi::bench {
namespace {

// The package is written once before the loop, so only the reads are timed.
void readPackage(benchmark::State& state) {
    TemporaryFolder folder;
    const Path package = folder.path() / "large.tvproj";
    ProjectPackage::write(largeProject(), package);
    for (auto _ : state) benchmark::DoNotOptimize(ProjectPackage::read(package));
}
BENCHMARK(readPackage)->Unit(benchmark::kMillisecond);

void writeAfterOneClipChange(benchmark::State& state) {
    TemporaryFolder folder;
    const Path package = folder.path() / "large.tvproj";
    Project before = largeProject();
    // A full copy, so renaming the clip below leaves `before` with the old name. Index 1000 needs
    // a project of at least 1,001 clips.
    Project after = before;
    after.clips[1000].name = "The jump";
    // The first timed write names `before` as its previous state, so the package must already hold
    // it.
    ProjectPackage::write(before, package);
    bool forward = true;
    for (auto _ : state) {
        // Alternating between the two keeps every write a one-clip change.
        if (forward)
            ProjectPackage::write(after, package, &before);
        else
            ProjectPackage::write(before, package, &after);
        // The next write then starts from what this one left: the first pass writes `after` over
        // `before`, the second `before` over `after`.
        forward = !forward;
    }
}
BENCHMARK(writeAfterOneClipChange)->Unit(benchmark::kMillisecond);

void copyAndCompare(benchmark::State& state) {
    const Project& project = largeProject();
    for (auto _ : state) {
        // Copying inside the loop puts its cost in the result along with the comparison.
        const Project copy = project;
        benchmark::DoNotOptimize(copy == project);
    }
}
BENCHMARK(copyAndCompare)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvi::bench
