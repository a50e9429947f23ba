// A project document on the large project (200 sources, 2,000 clips, 60,000 transcript lines,
// 50 videos): opening it to a shown window, and saving it after a one-clip commit, compared with
// the package write of the same change (ProjectPackageBench's writeAfterOneClipChange).

#include <benchmark/benchmark.h>


#include "app/Editor/Editor.h"
#include "app/Support/DocumentHarness.h"
#include "bench/support/BenchApplication.h"
#include "bench/support/LargeProject.h"
#include "core/Format/ProjectPackage.h"

namespace tarvi::bench {
namespace {

void openToShownWindow(benchmark::State& state) {
    needApplication();
    DocumentHarness harness;
    const Path package = harness.folder.path() / "large.tvproj";
    ProjectPackage::write(largeProject(), package);
    for (auto _ : state) {
        ProjectDocument* document = DocumentHarness::await(harness.controller->open(package));
        state.PauseTiming();
        harness.controller->close(*document);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(openToShownWindow)->Unit(benchmark::kMillisecond);

void documentSaveAfterOneClipCommit(benchmark::State& state) {
    needApplication();
    DocumentHarness harness;
    const Path package = harness.folder.path() / "large.tvproj";
    ProjectPackage::write(largeProject(), package);
    ProjectDocument* document = DocumentHarness::await(harness.controller->open(package));
    const auto original = document->editor().project().clips[1000].name;
    bool forward = true;
    for (auto _ : state) {
        // Alternating between the two keeps every save a one-clip change.
        document->editor().edit("Rename", [&](Project& project) {
            project.clips[1000].name = forward ? decltype(original)("The jump") : original;
        });
        document->flush();
        forward = !forward;
    }
}
BENCHMARK(documentSaveAfterOneClipCommit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
