// The browser's clip cards on a large project (200 sources, 2,000 clips), offscreen: a paint of
// the cards in sight, scrolling, the answer to a change of the picks and one lasso move. Heap
// allocations during a steady paint are counted by replacing the global allocator's entry points
// in this program.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

#include "app/Window/Browser/ClipCards.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/BenchEditor.h"
#include "bench/support/LargeProject.h"

namespace tarvi::bench {
namespace {

// The Clips page of the large project in a 900 × 600 pane, its sources present, painted once so
// that every card in sight has asked for its still.
struct ClipsPage {
    ClipsPage() {
        bench.editor->setMissing({});
        bench.editor->setSidebar(SidebarPick::of(SidebarPick::Kind::clips));
        cards.resize(900, 600);
        cards.show(bench.editor->browsed(), std::nullopt);
        cards.QWidget::show();
        paint();
        settle();
        paint();
    }
    void paint() { cards.viewport()->render(&canvas); }

    BenchEditor bench{largeProject()};
    ClipCards cards{*bench.editor};
    QImage canvas{900, 600, QImage::Format_ARGB32_Premultiplied};
};

void paintVisibleClips(benchmark::State& state) {
    ClipsPage page;
    for (auto _ : state) page.paint();
    const std::size_t before = allocationCount();
    page.paint();
    const std::size_t after = allocationCount();
    // 5 columns by 5 rows are in sight.
    state.counters["allocations per paint"] = static_cast<double>(after - before);
}
BENCHMARK(paintVisibleClips)->Unit(benchmark::kMillisecond);

void scrollClips(benchmark::State& state) {
    ClipsPage page;
    QScrollBar& bar = *page.cards.verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar.setValue((++step * 37) % bar.maximum());
        page.paint();
    }
    state.counters["paints per second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(scrollClips)->Unit(benchmark::kMillisecond);

void pickedClipsChanged(benchmark::State& state) {
    ClipsPage page;
    std::vector<Uuid> all;
    for (const Clip& clip : largeProject().clips) all.push_back(clip.id);
    const std::vector<Uuid> half(all.begin(), all.begin() + 1000);
    bool whole = false;
    for (auto _ : state) {
        page.bench.editor->setPickedClips((whole = !whole) ? all : half);
    }
}
BENCHMARK(pickedClipsChanged)->Unit(benchmark::kMillisecond);

void lassoMove(benchmark::State& state) {
    ClipsPage page;
    QWidget& surface = *page.cards.viewport();
    const auto send = [&surface](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, surface.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(&surface, &event);
    };
    send(QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton);
    bool far = false;
    for (auto _ : state) send(QEvent::MouseMove, (far = !far) ? QPointF(890, 590) : QPointF(400, 300), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {400, 300}, Qt::NoButton);
}
BENCHMARK(lassoMove)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
