// Adding a stream recording with a long marker file, as `tarvi --add-stream` does.

#include <benchmark/benchmark.h>

#include <string>

#include "core/Intake/ProjectIntake.h"

namespace tarvi::bench {
namespace {

constexpr int markers = 100'000;

// One marker every `spacing` seconds, as "seconds,Name" lines.
std::string markerText(int spacing) {
    std::string text = "Time,Name\n";
    for (int i = 0; i < markers; ++i) text += std::to_string(i * spacing) + ",Marker\n";
    return text;
}

// Spacing 7 s folds every window into one clip; 300 s gives every marker a clip of its own.
void addStream(benchmark::State& state) {
    const int spacing = static_cast<int>(state.range(0));
    const std::string text = markerText(spacing);
    const double length = static_cast<double>(markers) * spacing;
    for (auto _ : state) {
        Project project;
        ProjectIntake::addStream(project, "/footage/stream.mp4", length, "stream.csv", text, std::nullopt, ClipReach{});
        benchmark::DoNotOptimize(project.clips.size());
    }
}
BENCHMARK(addStream)->Arg(7)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
