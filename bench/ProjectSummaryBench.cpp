// The plain-text summary of a large project, as `tarvi --summary` prints it.

#include <benchmark/benchmark.h>

#include "bench/support/LargeProject.h"
#include "core/Format/ProjectSummary.h"

namespace tarvi::bench {
namespace {

void summaryText(benchmark::State& state) {
    const Project& project = largeProject();
    const std::set<Uuid> missing{project.sources[3].id};
    for (auto _ : state) benchmark::DoNotOptimize(ProjectSummary::text(project, missing));
}
BENCHMARK(summaryText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
