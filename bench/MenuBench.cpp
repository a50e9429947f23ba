// Main-thread time of validating the whole menu bar for a project window on the large project:
// it runs on every change of the active window's editor.

#include <benchmark/benchmark.h>

#include "app/App/MenuRouter.h"
#include "app/Support/FakeMediaPlayer.h"
#include "app/Window/ProjectController.h"
#include "app/Window/ProjectWindowController.h"
#include "bench/support/BenchEditor.h"
#include "bench/support/LargeProject.h"

namespace tarvi::bench {
namespace {

void validateTheMenuBar(benchmark::State& state) {
    const History history = fullHistory();
    BenchEditor bench(largeProject(), &history);
    settle();
    Editor& editor = *bench.editor;
    editor.hold(editor.project().clips[1000].id);
    ProjectController controller(DocumentServices{
        .clock = bench.clock,
        .preferences = bench.preferences,
        .volume = bench.volume,
        .makePlayer = [&bench](const std::string&) { return std::make_shared<FakeMediaPlayer>(bench.clock); },
    });
    MenuRouter router(MenuRouter::Services{.controller = controller, .ui = bench.ui, .quit = [] {}});
    ProjectWindowController window(editor, bench.clock, bench.preferences);
    router.dress(window);
    for (auto _ : state) router.validate(&window);
}
BENCHMARK(validateTheMenuBar)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvi::bench
