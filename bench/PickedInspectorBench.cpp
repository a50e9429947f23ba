// The inspector pane on the large project (200 sources, 2,000 clips, 50 videos with full looks),
// offscreen at 360 × 800: how long the pane takes to answer one editor signal while it shows the
// open video, a held source or all the clips picked, and while the timeline has an overlay or a
// generated cut picked, whose headings name their playbook (a library of 40 playbooks). Each
// iteration sends the signal, lets the layout and the deferred deletions run and paints the pane,
// so it is the whole of what the main loop does for the change.

#include <benchmark/benchmark.h>

#include <ctime>

#include <QApplication>
#include <QImage>

#include "app/Window/Inspector/InspectorView.h"
#include "bench/support/BenchEditor.h"
#include "bench/support/LargeProject.h"
#include "core/Playbooks/ListingCache.h"
#include "core/Playbooks/Library.h"
#include "core/Playbooks/Playbooks.h"

namespace tarvi::bench {
namespace {

constexpr int libraryPlaybooks = 40;

// A library folder of copies of the stock playbooks under new ids; the override lasts as long as it.
struct PlaybookLibrary {
    TemporaryFolder root;
    PlaybookLibrary() {
        Library::setOverride(root.path());
        const auto& stock = Playbooks::stock();
        for (int index = 0; index < libraryPlaybooks; ++index) {
            Playbook playbook = stock[static_cast<std::size_t>(index) % stock.size()].playbook;
            playbook.id = "mine-" + std::to_string(index);
            playbook.name = "Mine " + std::to_string(index);
            const Path folder = Library::playbooks() / (*playbook.id + "." + Playbooks::fileExtension);
            Files::makeFolders(folder);
            Files::writeAtomically(folder / "playbook.json", Playbooks::encoded(playbook));
        }
        Playbooks::cache().clear();
    }
    ~PlaybookLibrary() {
        Library::setOverride(std::nullopt);
        Playbooks::cache().clear();
    }
};

// The large project with the first video's first cut drawn by a library playbook.
Project withGenerator() {
    Project project = largeProject();
    project.videos.at(0).cuts.at(0).generator = Generator{.playbook = "mine-7", .version = 1, .values = {{{"title", "Intro"}}}};
    return project;
}

struct Pane {
    explicit Pane(Project project = largeProject()) : bench(std::move(project)) {
        view.resize(360, 800);
        view.show();
        answer();
    }
    // What the main loop does after a signal: the layout, the deletions and a paint.
    void answer() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view.render(&canvas);
    }

    PlaybookLibrary library;
    BenchEditor bench;
    Editor& editor = *bench.editor;
    InspectorView view{editor};
    QImage canvas{360, 800, QImage::Format_ARGB32_Premultiplied};
};

// The main thread's CPU time in milliseconds: unlike the wall clock, not stretched by other
// processes on a loaded machine.
double threadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs `signal` and the pane's answer once per iteration; the slowest answer's CPU time is a
// counter, since some work (reading the playbook library again) comes only now and then.
template <typename Signal>
void answers(benchmark::State& state, Pane& pane, Signal signal) {
    double slowest = 0;
    for (auto _ : state) {
        const double start = threadMs();
        signal();
        pane.answer();
        slowest = std::max(slowest, threadMs() - start);
    }
    state.counters["slowest_cpu_ms"] = slowest;
}

// One project change while the pane shows what the setup chose.
void projectChanged(benchmark::State& state, Pane& pane) {
    answers(state, pane, [&pane] { emit pane.editor.projectChanged(); });
}

void videoInspector(benchmark::State& state) {
    Pane pane;
    pane.editor.setOpenVideo(pane.editor.project().videos.at(3).id);
    pane.editor.setInspecting(Inspecting::timeline);
    projectChanged(state, pane);
}
BENCHMARK(videoInspector)->Unit(benchmark::kMillisecond);

void sourceInspector(benchmark::State& state) {
    Pane pane;
    pane.editor.setHeldSource(pane.editor.project().sources.at(5).id);
    pane.editor.setInspecting(Inspecting::browser);
    projectChanged(state, pane);
}
BENCHMARK(sourceInspector)->Unit(benchmark::kMillisecond);

// All 2,000 clips picked, then half of them, in turn: the rows and the actions follow.
void clipsInspectorPicks(benchmark::State& state) {
    Pane pane;
    std::vector<Uuid> all;
    for (const Clip& clip : pane.editor.project().clips) all.push_back(clip.id);
    const std::vector<Uuid> half(all.begin(), all.begin() + 1000);
    pane.editor.setInspecting(Inspecting::browser);
    bool whole = false;
    answers(state, pane, [&] { pane.editor.setPickedClips((whole = !whole) ? all : half); });
}
BENCHMARK(clipsInspectorPicks)->Unit(benchmark::kMillisecond);

void clipsInspectorProject(benchmark::State& state) {
    Pane pane;
    std::vector<Uuid> all;
    for (const Clip& clip : pane.editor.project().clips) all.push_back(clip.id);
    pane.editor.setInspecting(Inspecting::browser);
    pane.editor.setPickedClips(all);
    projectChanged(state, pane);
}
BENCHMARK(clipsInspectorProject)->Unit(benchmark::kMillisecond);

// The first video open with its overlay picked: the heading names the overlay's playbook, found
// in the library.
void pickOverlay(Pane& pane) {
    const Video& video = pane.editor.project().videos.at(0);
    pane.editor.setOpenVideo(video.id);
    pane.editor.setPicked(Pick::overlay(video.look->overlays.at(0).id));
}

void overlayHeading(benchmark::State& state) {
    Pane pane;
    pickOverlay(pane);
    projectChanged(state, pane);
}
BENCHMARK(overlayHeading)->Unit(benchmark::kMillisecond);

// As above, with the library listed anew for each change, as happens once its listing is 3 s old.
void overlayHeadingRelisted(benchmark::State& state) {
    Pane pane;
    pickOverlay(pane);
    answers(state, pane, [&pane] {
        Playbooks::cache().clear();
        emit pane.editor.projectChanged();
    });
}
BENCHMARK(overlayHeadingRelisted)->Unit(benchmark::kMillisecond);

// The heading names the generated cut's playbook, looked for in the package and the library.
void generatorHeading(benchmark::State& state) {
    Pane pane(withGenerator());
    const Video& video = pane.editor.project().videos.at(0);
    pane.editor.setOpenVideo(video.id);
    pane.editor.setPicked(Pick::cut(video.cuts.at(0).id));
    projectChanged(state, pane);
}
BENCHMARK(generatorHeading)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi::bench
