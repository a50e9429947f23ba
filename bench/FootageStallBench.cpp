// The longest stall of the main loop while the editor tests where 500 sources' files are (50 of
// them gone): a 1 ms probe timer measures the widest gap between its turns. The file tests run
// on a worker; only the merge of their results is the main thread's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>

#include "app/Support/EditorHarness.h"
#include "bench/support/BenchApplication.h"
#include "bench/support/StallProbe.h"

namespace tarvi::bench {
namespace {

void findingSources(benchmark::State& state) {
    needApplication();
    TemporaryFolder footage;
    Project project;
    for (int i = 0; i < 500; ++i) {
        Source source{.path = (footage.path() / ("clip-" + std::to_string(i) + ".mov")).string(), .length = 60};
        // Every tenth file is gone.
        if (i % 10 != 0) std::ofstream(source.path) << "footage";
        project.sources.push_back(source);
    }
    EditorHarness harness(project);
    Stall stall;
    for (auto _ : state) {
        harness.editor->setMissing({});
        stall.widen(longestStall(harness.editor->findSources()));
    }
    stall.report(state);
    state.counters["missing"] = static_cast<double>(harness.editor->missing().size());
}
BENCHMARK(findingSources)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tarvi::bench
