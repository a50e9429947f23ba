// The inspector's transcript tab on the large project (60,000 transcript lines over 200 sources),
// with one source's transcript grown to 10,000 lines, offscreen in a 320 × 800 pane: showing that
// transcript, a keystroke in the find field, a playhead report, the other signals the tab follows,
// and the heap allocations of a steady paint of the lines (counted).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>

#include "app/Window/Inspector/TranscriptLines.h"
#include "app/Window/Inspector/TranscriptView.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/BenchEditor.h"
#include "bench/support/LargeProject.h"

namespace tarvi::bench {
namespace {

constexpr int longTranscript = 10000;
constexpr double lineSpacing = 0.36;

// The large project, its first source saying 10,000 lines.
Project withLongTranscript() {
    Project project = largeProject();
    Transcript& said = project.transcripts.at(project.sources.front().id).edit();
    const std::vector<Line> some = said.lines;
    said.lines.clear();
    for (int i = 0; i < longTranscript; ++i) {
        Line line = some[static_cast<std::size_t>(i) % some.size()];
        line.id = Uuid::random();
        line.start = i * lineSpacing;
        line.end = line.start + lineSpacing * 0.8;
        said.lines.push_back(line);
    }
    return project;
}

// The first clip of a source.
Uuid clipOf(const Project& project, const Uuid& source) {
    for (const Clip& clip : project.clips)
        if (clip.source == source) return clip.id;
    return {};
}

struct TranscriptTab {
    TranscriptTab() {
        bench.editor->setMissing({});
        view.resize(320, 800);
        view.show();
        longClip = clipOf(bench.editor->project(), bench.editor->project().sources.front().id);
        shortClip = clipOf(bench.editor->project(), bench.editor->project().sources.back().id);
    }
    // Lets the list lay itself out and paints what is in sight.
    void paint() {
        QCoreApplication::processEvents();
        view.lines().viewport()->render(&canvas);
    }

    BenchEditor bench{withLongTranscript()};
    TranscriptView view{*bench.editor, bench.preferences};
    QImage canvas{320, 800, QImage::Format_ARGB32_Premultiplied};
    Uuid longClip;
    Uuid shortClip;
};

void showLongTranscript(benchmark::State& state) {
    TranscriptTab tab;
    for (auto _ : state) {
        state.PauseTiming();
        tab.bench.editor->hold(tab.shortClip);
        tab.paint();
        state.ResumeTiming();
        tab.bench.editor->hold(tab.longClip, 1800);
        // Laid out, drawn, and the rows in sight measured and drawn again.
        tab.paint();
        tab.paint();
    }
    state.counters["lines"] = tab.view.lines().rowCount();
}
BENCHMARK(showLongTranscript)->Unit(benchmark::kMillisecond);

void findKeystroke(benchmark::State& state) {
    TranscriptTab tab;
    QLineEdit& find = tab.view.findField();
    find.setText(QStringLiteral("ju"));
    bool longer = false;
    for (auto _ : state) {
        find.setText((longer = !longer) ? QStringLiteral("jum") : QStringLiteral("ju"));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(findKeystroke)->Unit(benchmark::kMillisecond);

// The first keystroke after the transcripts changed folds every line once.
void firstFindKeystroke(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto tab = std::make_unique<TranscriptTab>();
        state.ResumeTiming();
        tab->view.findField().setText(QStringLiteral("ju"));
        QCoreApplication::processEvents();
        state.PauseTiming();
        tab.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(firstFindKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);

void playheadReport(benchmark::State& state) {
    TranscriptTab tab;
    tab.bench.editor->hold(tab.longClip);
    tab.paint();
    Playback& player = tab.bench.editor->source();
    const TimeRange span = player.span();
    double time = span.lower;
    for (auto _ : state) {
        // Every report reaches the next line, so the highlight moves and the list scrolls.
        time += lineSpacing;
        if (time >= span.upper) time = span.lower;
        player.seek(time);
        tab.paint();
    }
}
BENCHMARK(playheadReport)->Unit(benchmark::kMillisecond);

void otherSignals(benchmark::State& state) {
    TranscriptTab tab;
    Editor& editor = *tab.bench.editor;
    editor.hold(tab.longClip);
    tab.paint();
    const auto signal = state.range(0);
    for (auto _ : state) {
        if (signal == 0) emit editor.projectChanged();
        if (signal == 1) emit editor.heldChanged();
        if (signal == 2) emit editor.rangeChanged();
        tab.paint();
    }
    state.SetLabel(signal == 0 ? "project" : signal == 1 ? "held clip" : "marked range");
}
BENCHMARK(otherSignals)->Unit(benchmark::kMillisecond)->DenseRange(0, 2);

void paintLines(benchmark::State& state) {
    TranscriptTab tab;
    tab.bench.editor->hold(tab.longClip, 1800);
    tab.paint();
    tab.paint();
    for (auto _ : state) tab.view.lines().viewport()->render(&tab.canvas);
    const std::size_t before = allocationCount();
    tab.view.lines().viewport()->render(&tab.canvas);
    state.counters["allocations per paint"] = static_cast<double>(allocationCount() - before);
}
BENCHMARK(paintLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
