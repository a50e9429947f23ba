// Main-thread time of the editor's edits on a large project: 200 sources, 2,000 clips, 60,000
// transcript lines and 50 videos. Composition builds, saves and history writes run on workers.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThreadPool>

#include "app/Editor/Editor.h"
#include "app/Editor/PackageSaver.h"
#include "app/Editor/PreviewVolume.h"
#include "app/Settings/Preferences.h"
#include "app/Support/FakeClock.h"
#include "app/Support/FakeMediaPlayer.h"
#include "app/Support/FakeUiPort.h"
#include "bench/support/LargeProject.h"
#include "core/Format/ProjectPackage.h"
#include "core/History/PackageHistory.h"
#include "platform/system/UserError.h"
#include "support/TemporaryFolder.h"

namespace tarvi::bench {
namespace {

// The editor's signals and coroutines need an application object.
void needApplication() {
    static int argc = 1;
    static char name[] = "tarvi_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// Lets worker results reach the main thread.
void settle() {
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

class NoVolume final : public PreviewVolume::Store {
public:
    std::optional<double> level() const override { return 1.0; }
    std::optional<bool> muted() const override { return false; }
    void write(double, bool) override {}
};

// An editor on a package of the large project (with its stored history, if any), its files all
// missing and every composition build failing at once, so only the editor's own work is timed.
class Bench {
public:
    explicit Bench(Project project, const History* stored = nullptr) {
        needApplication();
        ProjectPackage::write(project, package);
        if (stored) ProjectPackage::writeHistory(*stored, package);
        saver = std::make_unique<PackageSaver>(package, project);
        std::set<Uuid> missing;
        for (const Source& source : project.sources) missing.insert(source.id);
        open(std::move(project), std::move(missing));
    }
    ~Bench() {
        editor.reset();
        saver->flush();
    }

    void open(Project project, std::set<Uuid> missing) {
        editor = std::make_unique<Editor>(
            std::move(project), std::move(missing), package, [this](const Project& saved) { saver->save(saved); },
            EditorServices{
                .clock = clock,
                .ui = ui,
                .preferences = preferences,
                .volume = volume,
                .makePlayer = [this] { return std::make_shared<FakeMediaPlayer>(clock); },
                .build = [](CompositionRequest) -> QCoro::Task<VideoComposition> {
                    throw UserError("not built in the benchmark");
                    co_return VideoComposition{};
                },
                .saver = saver.get(),
            });
    }

    TemporaryFolder folder;
    Path package = folder.path() / "large.tvproj";
    FakeClock clock;
    FakeUiPort ui;
    Defaults defaults{folder.path() / "defaults.json"};
    Preferences preferences{defaults};
    PreviewVolume volume{std::make_unique<NoVolume>()};
    std::unique_ptr<PackageSaver> saver;
    std::unique_ptr<Editor> editor;
};

void renameClip(Editor& editor, int i) {
    editor.edit("Rename", [i](Project& project) { project.clips[1000].name = "Take " + std::to_string(i); });
}

void commitOneClipChange(benchmark::State& state) {
    Bench bench(largeProject());
    settle();
    int i = 0;
    for (auto _ : state) renameClip(*bench.editor, ++i);
}
BENCHMARK(commitOneClipChange)->Unit(benchmark::kMillisecond);

// The first commit after opening a project whose clips were never coded before.
void firstCommitAfterOpening(benchmark::State& state) {
    Bench bench(largeProject());
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Project fresh = largeProject();
        for (auto& clip : fresh.clips) clip.id = Uuid::random();
        std::set<Uuid> missing = bench.editor->missing();
        bench.editor.reset();
        bench.open(std::move(fresh), std::move(missing));
        settle();  // what opening does on workers meanwhile
        state.ResumeTiming();
        renameClip(*bench.editor, ++i);
    }
}
BENCHMARK(firstCommitAfterOpening)->Unit(benchmark::kMillisecond)->Iterations(20);

void undoAndRedo(benchmark::State& state) {
    Bench bench(largeProject());
    settle();
    for (int i = 0; i < 10; ++i) renameClip(*bench.editor, i);
    bool back = true;
    for (auto _ : state) {
        // Alternating keeps a step to undo and one to redo.
        if (back)
            bench.editor->undo();
        else
            bench.editor->redo();
        back = !back;
    }
}
BENCHMARK(undoAndRedo)->Unit(benchmark::kMillisecond);

// One step of a trim drag: the cut's end moves and the views are told.
void dragStep(benchmark::State& state) {
    Bench bench(largeProject());
    settle();
    int told = 0;
    QObject::connect(bench.editor.get(), &Editor::projectChanged, [&told] { ++told; });
    int i = 0;
    for (auto _ : state) {
        const double end = 3.0 + (++i % 100) * 0.01;
        bench.editor->drag("Trim", [end](Project& project) {
            Video& video = project.videos[10];
            video.trim(video.cuts[3].id, false, end, 3600);
        });
    }
    benchmark::DoNotOptimize(told);
}
BENCHMARK(dragStep)->Unit(benchmark::kMillisecond);

// What writing the undo history costs the main thread; the writing itself is on a worker.
void historyWriteOnTheMainThread(benchmark::State& state) {
    const History stored = fullHistory();
    Bench bench(largeProject(), &stored);
    settle();
    for (auto _ : state) {
        bench.editor->writeHistory();
        state.PauseTiming();
        bench.saver->flush();
        state.ResumeTiming();
    }
}
BENCHMARK(historyWriteOnTheMainThread)->Unit(benchmark::kMillisecond)->Iterations(10);

// Opening an editor on a package with a full history: the reading happens on a worker.
void openWithFullHistory(benchmark::State& state) {
    const History stored = fullHistory();
    Bench bench(largeProject(), &stored);
    settle();
    for (auto _ : state) {
        state.PauseTiming();
        std::set<Uuid> missing = bench.editor->missing();
        Project project = bench.editor->project();
        bench.editor.reset();
        state.ResumeTiming();
        bench.open(std::move(project), std::move(missing));
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(openWithFullHistory)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tarvi::bench
