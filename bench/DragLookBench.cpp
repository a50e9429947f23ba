// A live look change of the open video while a slider is dragged: the render plan built from the
// project and swapped into the player. The video is 10 minutes of vertical footage with 150
// caption lines, 20 shots and 12 overlays drawn from the project's own playbook copies.

#include <benchmark/benchmark.h>


#include "app/Support/EditorHarness.h"
#include "bench/support/BenchApplication.h"
#include "core/Playbooks/Playbooks.h"
#include "core/Render/Plan.h"
#include "core/Render/PlanBox.h"

namespace tarvi::bench {
namespace {

constexpr int cutCount = 20;
constexpr double cutLength = 30;  // 20 cuts of 30 s: 10 minutes
constexpr int lineCount = 150;
constexpr int overlayCount = 12;
const std::vector<std::string> overlayBooks{"stock.hearts", "stock.sticker", "stock.label", "stock.circle"};

Project draggedProject() {
    Project project;
    Source source{.path = "/nowhere/stream.mkv", .length = cutCount * cutLength * 1.5};
    Transcript said;
    for (int i = 0; i < lineCount; ++i) {
        const double start = i * (cutCount * cutLength / lineCount);
        said.lines.push_back(Line{.start = start, .end = start + 3, .text = "okay so this is the moment we jump"});
    }
    project.transcripts[source.id] = std::move(said);
    project.sources.push_back(source);

    Video video{.number = 1, .title = "Dragged", .aspect = Video::Aspect::vertical};
    Look look;
    for (int i = 0; i < cutCount; ++i) {
        video.cuts.push_back(Cut{.source = source.id, .start = i * cutLength, .end = (i + 1) * cutLength});
        look.shots.push_back(Shot{.source = source.id, .at = i * cutLength + 1, .layout = Shot::Layout::face, .zoom = 1.2});
    }
    for (int i = 0; i < overlayCount; ++i) {
        const Book book = *Playbooks::find(overlayBooks[static_cast<std::size_t>(i) % overlayBooks.size()]);
        look.overlays.push_back(Overlay{.playbook = book.id(), .version = book.version(), .source = source.id,
                                        .at = i * 45.0 + 2, .length = 3});
    }
    look.captions.style = CaptionStyle{.base = "bold", .size = 80};
    video.look = std::move(look);
    project.videos.push_back(std::move(video));
    return project;
}

void dragLook(benchmark::State& state) {
    needApplication();
    EditorHarness h(draggedProject());
    for (const auto& id : overlayBooks) Playbooks::copy(*Playbooks::find(id), h.package);
    h.finishAll();
    Editor& editor = *h.editor;
    if (h.videoPlayer().loads.empty()) state.SkipWithError("the video was not loaded");
    const auto builds = h.builds.size();
    const int saves = h.saves;
    editor.beginDrag("Change Size");
    int step = 0;
    for (auto _ : state) {
        const double size = 60 + (step++ % 40);
        editor.dragLook([size](Look& look) { look.captions.style->size = size; });
    }
    if (h.builds.size() != builds || h.saves != saves) state.SkipWithError("a live change rebuilt or saved");
    // What each plan holds, to show the work is all there.
    const auto plan = editor.playback().box()->plan();
    state.counters["overlays"] = static_cast<double>(plan->overlays.size());
    state.counters["cues"] = static_cast<double>(plan->cues.size());
    state.counters["shots"] = static_cast<double>(plan->shots.size());
}
BENCHMARK(dragLook)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace tarvi::bench
