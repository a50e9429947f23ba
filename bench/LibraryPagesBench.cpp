// The library pages under load. Sound page: a library of 5,000 files in 50 folders, listed on a
// worker, filtered per keystroke, scrolled a row at a time. Cards page: a vertical 1080 × 1920
// video of 2,000 cuts, the overlay cards' resting frames drawn while a 1 ms probe timer measures
// the main loop's widest stall and the queue's widest fan-out is watched.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>

#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QWidget>

#include "app/Editor/Keys.h"
#include "app/Support/FakeListenerBackend.h"
#include "app/Support/WaitFor.h"
#include "app/Window/Library/Listener.h"
#include "app/Window/Library/PlaybookCard.h"
#include "app/Window/Library/PlaybookCards.h"
#include "app/Window/Library/PlaybookGrid.h"
#include "app/Window/Library/PreviewQueue.h"
#include "app/Window/Library/SoundBrowser.h"
#include "app/Window/Library/SoundMeasures.h"
#include "bench/support/BenchApplication.h"
#include "bench/support/BenchEditor.h"
#include "bench/support/StallProbe.h"
#include "core/Playbooks/Library.h"
#include "core/Playbooks/ListingCache.h"
#include "core/Playbooks/Playbooks.h"
#include "support/TemporaryFolder.h"

namespace tarvi::bench {
namespace {

// Measures the two library pages through real Qt widgets and the shared `Library` and `Playbooks`
// state. The sound benchmarks build a library on disk and time the listing, the filter or the
// painting of a browser page over it; the cards benchmark opens a new overlay page in each
// iteration and polls it until enough cards hold their resting frame. The library override is
// static state, so each benchmark sets it before it lists files or makes a page, and takes it back
// at the end.
constexpr int kFolders = 50;
constexpr int kPerFolder = 100;

// A library whose sound folder holds 5,000 empty ".wav" files; the override lasts as long as it.
struct BigLibrary {
    TemporaryFolder root;
    // The override comes first because the paths below are built from `Library::sounds()`.
    // Clearing the cache last drops any listing kept from an earlier library.
    BigLibrary() {
        Library::setOverride(root.path());
        for (int f = 0; f < kFolders; ++f) {
            const Path folder = Library::sounds() / ("Folder " + std::to_string(f));
            std::filesystem::create_directories(folder);
            for (int i = 0; i < kPerFolder; ++i) std::ofstream(folder / ("Sound " + std::to_string(i) + ".wav"));
        }
        Playbooks::cache().clear();
    }
    // This body runs before `root` is destroyed, so the override is gone before its folder object
    // is.
    ~BigLibrary() {
        Library::setOverride(std::nullopt);
        Playbooks::cache().clear();
    }
};

// The unused parameter makes the caller hold a `BigLibrary`, and so have the override in force.
std::vector<Library::AudioFile> entriesOf(const BigLibrary&) { return Library::audioFiles(Library::sounds()); }

void soundListing(benchmark::State& state) {
    BigLibrary library;
    std::size_t count = 0;
    for (auto _ : state) {
        const auto entries = entriesOf(library);
        benchmark::DoNotOptimize(SoundBrowser::folders(entries));
        count = entries.size();
    }
    state.counters["files"] = static_cast<double>(count);
}
BENCHMARK(soundListing)->Unit(benchmark::kMillisecond);

void soundFilter(benchmark::State& state) {
    BigLibrary library;
    // Listed once outside the loop, so that only the filter is timed.
    const auto entries = entriesOf(library);
    for (auto _ : state) benchmark::DoNotOptimize(SoundBrowser::filtered(entries, {}, QStringLiteral("sound 4")));
}
BENCHMARK(soundFilter)->Unit(benchmark::kMillisecond);

Project verticalVideo(int cuts) {
    Project project;
    Source source{.path = "/nowhere/footage.mov", .length = 36000};
    project.sources.push_back(source);
    Video video;
    video.number = 1;
    // Cuts are 4 s long with 6 s between them: cut 3 runs from 30 to 34. With 2,000 cuts the last
    // ends at 19,994, within the source's 36,000.
    for (int i = 0; i < cuts; ++i)
        video.cuts.push_back(Cut{.source = source.id, .start = 10.0 * i, .end = 10.0 * i + 4});
    project.videos.push_back(video);
    return project;
}

// The page shown in the size of a browser pane.
template <class Page>
std::unique_ptr<Page> shown(std::unique_ptr<Page> page) {
    page->resize(640, 720);
    page->show();
    return page;
}

void soundScrolling(benchmark::State& state) {
    BigLibrary library;
    BenchEditor bench(verticalVideo(3));
    auto page = shown(std::make_unique<SoundBrowser>(
        *bench.editor, false, std::make_unique<Listener>(std::make_unique<FakeListenerBackend>(), bench.clock, bench.volume)));
    // Starts once the page is built and shown, so `listed_ms` is the wait that remains until the
    // worker's listing is in.
    QElapsedTimer listed;
    listed.start();
    waitFor([&page] { return !page->listing(); });
    state.counters["listed_ms"] = static_cast<double>(listed.elapsed());
    QScrollBar& bar = *page->list().verticalScrollBar();
    int paints = 0;
    QElapsedTimer painting;
    painting.start();
    for (auto _ : state) {
        // The modulo wraps to the top: with a maximum of 1,000, 980 goes to 21. The `max` avoids a
        // modulo by zero when nothing can scroll.
        bar.setValue((bar.value() + 41) % std::max(1, bar.maximum()));
        // `repaint()` paints at once, where `update()` would only post a request, so each
        // iteration holds a paint.
        page->list().viewport()->repaint();
        QCoreApplication::processEvents();
        ++paints;
    }
    state.counters["paints_per_s"] = paints / std::max(1e-9, painting.elapsed() / 1000.0);
    state.counters["measuring_at_most"] = static_cast<double>(page->measures().running());
}
BENCHMARK(soundScrolling)->Unit(benchmark::kMillisecond)->Iterations(300);

// A coroutine only because `longestStall` is handed a task; it awaits nothing.
QCoro::Task<> showing(QWidget& page) {
    page.show();
    co_return;
}

void restingCards(benchmark::State& state) {
    needApplication();
    TemporaryFolder library;
    Library::setOverride(library.path());
    BenchEditor bench(verticalVideo(2000));
    bench.editor->setOpenVideo(bench.editor->project().videos[0].id);
    Keys keys(bench.preferences);
    Stall stall;
    double seconds = 0;
    int widest = 0;
    for (auto _ : state) {
        auto page = std::make_unique<PlaybookCards>(*bench.editor, PlaybookCards::Kind::overlays, keys);
        page->resize(4 * 150 + 60, 3 * 300);
        QElapsedTimer clock;
        clock.start();
        // The page must have a `PreviewQueue` among its descendants, since the result of
        // `findChild` is dereferenced unchecked.
        const PreviewQueue& queue = *page->findChild<PreviewQueue*>();
        // Both the end condition and the sampler: each poll also records how many renders are
        // running, so `widest` is the highest count seen at a poll.
        const auto rested = [&page, &queue, &widest] {
            widest = std::max(widest, queue.running());
            int drawn = 0;
            for (const PlaybookCard* card : page->grid().cards())
                if (card->shown() && card->hasFrame(card->restingStep())) ++drawn;
            return drawn >= 12;
        };
        stall.widen(longestStall(showing(*page), rested));
        // Keeps the slowest iteration, not the mean.
        seconds = std::max(seconds, clock.elapsed() / 1000.0);
    }
    state.counters["twelve_resting_s"] = seconds;
    state.counters["renders_at_once"] = widest;
    stall.report(state);
    Library::setOverride(std::nullopt);
}
BENCHMARK(restingCards)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tarvi::bench
