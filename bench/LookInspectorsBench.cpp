// The look and caption inspectors on the large project: the captions tab's choice of script lines
// over a long source, a slider dragged in the shot inspector, and the main loop while the style
// gallery draws every style on the video.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <random>

#include "app/Support/EditorHarness.h"
#include "app/Window/Controls/ThinSlider.h"
#include "app/Window/Inspector/ScriptLines.h"
#include "app/Window/Inspector/ShotInspector.h"
#include "app/Window/Inspector/SliderRow.h"
#include "app/Window/Inspector/StyleGallery.h"
#include "app/Window/Inspector/StylePicker.h"
#include "app/Window/Inspector/StyleSection.h"
#include "bench/support/BenchApplication.h"
#include "bench/support/BenchEditor.h"
#include "bench/support/LargeProject.h"
#include "bench/support/StallProbe.h"

namespace tarvi::bench {
namespace {

constexpr int kCuts = 2000;

// A mouse event of the left button at a point of the widget, as the window system sends it.
void mouse(QWidget& widget, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Every line of the large project laid end to end in one source (60,000 lines, 10 s apart), and a
// video of 2,000 cuts of 10 to 120 s spread over it.
std::pair<Project, Video> longSource() {
    const Project& large = largeProject();
    Project project;
    const Uuid source = Uuid::random();
    Transcript all;
    for (const auto& [id, transcript] : large.transcripts)
        for (const Line& line : transcript->lines) {
            const double start = static_cast<double>(all.lines.size()) * 10;
            all.lines.push_back(Line{.start = start, .end = start + line.end - line.start, .text = line.text});
        }
    const double length = static_cast<double>(all.lines.size()) * 10;
    project.transcripts[source] = std::move(all);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> at(0, length);
    std::uniform_real_distribution<double> span(10, 120);
    Video video;
    for (int i = 0; i < kCuts; ++i) {
        const double start = at(random);
        video.cuts.push_back(Cut{.source = source, .start = start, .end = start + span(random)});
    }
    return {std::move(project), std::move(video)};
}

void scriptLinesOfTwoThousandCuts(benchmark::State& state) {
    const auto [project, video] = longSource();
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto lines = scriptLines(video, project);
        rows = lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = static_cast<double>(project.transcripts.begin()->second->lines.size());
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(scriptLinesOfTwoThousandCuts)->Unit(benchmark::kMillisecond);

// One drag of the shot inspector's zoom knob across its slider in 200 moves, then the release.
void shotZoomDrag(benchmark::State& state) {
    needApplication();
    BenchEditor bench(largeProject());
    Editor& editor = *bench.editor;
    const Video* video = editor.video();
    if (!video || !video->look || video->look->shots.empty()) {
        state.SkipWithError("the open video has no shot");
        return;
    }
    ShotInspector view(editor, video->look->shots.front().id);
    view.resize(320, 400);
    view.show();
    ThinSlider* slider = nullptr;
    for (SliderRow* row : view.findChildren<SliderRow*>())
        if (row->name() == "Zoom") slider = &row->thinSlider();
    if (!slider) {
        state.SkipWithError("no zoom row");
        return;
    }
    const int width = slider->width();
    std::size_t changedWhileMoving = 0;
    std::size_t stepsPerRelease = 0;
    for (auto _ : state) {
        const std::size_t before = editor.history().past().size();
        mouse(*slider, QEvent::MouseButtonPress, QPoint(0, 8));
        for (int move = 0; move < 200; ++move) mouse(*slider, QEvent::MouseMove, QPoint(move * width / 200, 8));
        changedWhileMoving += editor.history().past().size() - before;
        mouse(*slider, QEvent::MouseButtonRelease, QPoint(width, 8));
        stepsPerRelease = editor.history().past().size() - before;
        // Back to 1, as one more step, so the next drag changes the shot again.
        editor.undo();
    }
    state.counters["steps_while_moving"] = static_cast<double>(changedWhileMoving);
    state.counters["steps_per_release"] = static_cast<double>(stepsPerRelease);
}
BENCHMARK(shotZoomDrag)->Unit(benchmark::kMillisecond);

QCoro::Task<> unfold(StylePicker& picker) {
    picker.setOpen(true);
    co_return;
}

// The gallery unfolded on the large project's first video: its frames drawn for every style on
// a worker while the section is on screen.
void galleryDrawing(benchmark::State& state) {
    needApplication();
    BenchEditor bench(largeProject());
    Editor& editor = *bench.editor;
    if (!editor.video()) {
        state.SkipWithError("no open video");
        return;
    }
    StyleSection section(editor, editor.video()->id);
    section.resize(320, 700);
    section.show();
    StylePicker& picker = section.picker();
    Stall stall;
    for (auto _ : state) {
        picker.setOpen(false);
        stall.widen(longestStall(unfold(picker), [&picker] { return picker.gallery() && !picker.gallery()->drawing(); }));
    }
    picker.setOpen(false);
    stall.report(state);
    state.counters["styles"] = static_cast<double>(picker.choices().size());
}
BENCHMARK(galleryDrawing)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tarvi::bench
