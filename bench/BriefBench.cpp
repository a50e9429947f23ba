// What a language model is told about a large project: its tagged transcript, and the digest and
// lines of every clip.

#include <benchmark/benchmark.h>

#include "bench/support/LargeProject.h"
#include "core/AI/Brief.h"
#include "core/AI/Said.h"

namespace tarvi::bench {
namespace {

void taggedTranscript(benchmark::State& state) {
    const Project& project = largeProject();
    for (auto _ : state) benchmark::DoNotOptimize(Said(project));
}
BENCHMARK(taggedTranscript)->Unit(benchmark::kMillisecond);

void briefOfEveryClip(benchmark::State& state) {
    const Project& project = largeProject();
    const Said said(project);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Brief::notes(project.clips, project));
        benchmark::DoNotOptimize(Brief::digest(project.clips, project, said));
        benchmark::DoNotOptimize(Brief::lines(project.clips, project, said));
    }
}
BENCHMARK(briefOfEveryClip)->Unit(benchmark::kMillisecond);

// The whole of it, as a request over the whole project builds it.
void taggedTranscriptAndBrief(benchmark::State& state) {
    const Project& project = largeProject();
    for (auto _ : state) {
        const Said said(project);
        benchmark::DoNotOptimize(Brief::notes(project.clips, project));
        benchmark::DoNotOptimize(Brief::digest(project.clips, project, said));
        benchmark::DoNotOptimize(Brief::lines(project.clips, project, said));
    }
}
BENCHMARK(taggedTranscriptAndBrief)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
