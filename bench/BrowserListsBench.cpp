// The browser's list form and toolkit page on a large project (200 sources, 2,000 clips, 50
// videos), offscreen: showing the Clips page as a list, scrolling it, the list's answer to a
// change of 2,000 picks, and the toolkit page's answer to a pick.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include "app/Window/Browser/ClipList.h"
#include "app/Window/Browser/ToolkitPage.h"
#include "bench/support/BenchEditor.h"
#include "bench/support/LargeProject.h"

namespace tarvi::bench {
namespace {

constexpr QSize pane{900, 600};

// An editor on the large project with its sources present, browsing all clips.
struct ClipsBrowsed {
    ClipsBrowsed() {
        bench.editor->setMissing({});
        bench.editor->setSidebar(SidebarPick::of(SidebarPick::Kind::clips));
    }
    BenchEditor bench{largeProject()};
};

// A list of every clip in the pane, painted once so that every row in sight asked for its still.
struct ClipsList : ClipsBrowsed {
    ClipsList() {
        list.resize(pane);
        list.show(bench.editor->browsed());
        list.QWidget::show();
        paint();
        settle();
    }
    void paint() { list.viewport()->render(&canvas); }

    ClipList list{*bench.editor};
    QImage canvas{pane, QImage::Format_ARGB32_Premultiplied};
};

std::vector<Uuid> clipIds(std::size_t first, std::size_t step) {
    std::vector<Uuid> ids;
    const std::vector<Clip>& clips = largeProject().clips;
    for (std::size_t index = first; index < clips.size(); index += step) ids.push_back(clips[index].id);
    return ids;
}

// From nothing to the list of the page's clips painted in the pane: what switching the browser to
// the list form costs.
void showClipList(benchmark::State& state) {
    ClipsBrowsed browsed;
    QImage canvas(pane, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ClipList list(*browsed.bench.editor);
        list.resize(pane);
        list.show(browsed.bench.editor->browsed());
        list.QWidget::show();
        list.viewport()->render(&canvas);
    }
    settle();
}
BENCHMARK(showClipList)->Unit(benchmark::kMillisecond);

void scrollClipList(benchmark::State& state) {
    ClipsList page;
    QScrollBar& bar = *page.list.verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar.setValue((++step * 37) % bar.maximum());
        page.paint();
    }
    state.counters["paints per second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    settle();
}
BENCHMARK(scrollClipList)->Unit(benchmark::kMillisecond);

// Every clip picked, in two orders by turns: one range of rows. Every other clip, the odd and
// the even ones by turns: a thousand ranges.
void clipListTakesPicks(benchmark::State& state) {
    ClipsList page;
    const bool scattered = state.range(0) != 0;
    std::vector<Uuid> one = scattered ? clipIds(0, 2) : clipIds(0, 1);
    std::vector<Uuid> other = scattered ? clipIds(1, 2) : std::vector<Uuid>(one.rbegin(), one.rend());
    bool turn = false;
    for (auto _ : state) page.bench.editor->setPickedClips((turn = !turn) ? one : other);
    state.counters["picks"] = static_cast<double>(one.size());
}
BENCHMARK(clipListTakesPicks)->ArgName("scattered")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A click on a clip of another source: the page's answer while the click is handled (range 0),
// and until the changed page is laid out and painted, as the event loop goes on to do (range 1).
void toolkitTakesAPick(benchmark::State& state) {
    BenchEditor bench(largeProject());
    ToolkitPage page(*bench.editor);
    page.resize(pane);
    page.show();
    QApplication::processEvents();
    const bool painted = state.range(0) != 0;
    const std::vector<Clip>& clips = largeProject().clips;
    const std::vector<Uuid> order = clipIds(0, 1);
    // Clips of two different sources, so the held clip's lines are gathered anew each time.
    const Uuid first = clips.front().id;
    const auto elsewhere = std::ranges::find_if(clips, [&](const Clip& clip) { return clip.source != clips.front().source; });
    const Uuid second = elsewhere->id;
    bool turn = false;
    for (auto _ : state) {
        bench.editor->pick({(turn = !turn) ? first : second}, order);
        if (!painted) state.PauseTiming();
        QApplication::processEvents();
        if (!painted) state.ResumeTiming();
    }
}
BENCHMARK(toolkitTakesAPick)->ArgName("painted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
