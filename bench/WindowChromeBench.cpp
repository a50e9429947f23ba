// Main-thread time of the window's chrome: the sidebar's and the toolbar's answer to an editor
// change on the large project, opening the work list over a long activity log, and the longest
// stall of the main loop while an add-files sheet lists a tree of 2,000 movie files.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "app/Window/Sheets/AddFilesSheet.h"
#include "app/Window/Sheets/Dashboard.h"
#include "app/Window/Sheets/SidebarView.h"
#include "app/Window/Sheets/WindowTitle.h"
#include "app/Window/Sheets/WorkList.h"
#include "bench/support/BenchEditor.h"
#include "bench/support/LargeProject.h"

namespace tarvi::bench {
namespace {

// Builds each editor and settles it before the timed loop, so the cost of loading a project stays
// out of the figures. One benchmark emits signals at live widgets, one refreshes a list over a
// filled log, and one makes a new sheet in each iteration and measures its own stall beside the
// library's time.
void sidebarAndToolbarFollowAChange(benchmark::State& state) {
    BenchEditor bench(largeProject());
    settle();
    Editor& editor = *bench.editor;
    SidebarView sidebar(editor);
    WindowTitle title;
    Dashboard dashboard(editor, title, {});
    // Owned here and declared after the dashboard, so it is destroyed first.
    std::unique_ptr<QWidget> toolbar(dashboard.toolbar());
    sidebar.show();
    toolbar->show();
    for (auto _ : state) {
        // Emitted with no edit behind them, so only the connected slots are timed. The loop never
        // runs the event loop itself, so paints that the slots merely request are left out.
        emit editor.projectChanged();
        emit editor.openVideoChanged();
        emit editor.missingChanged();
    }
}
BENCHMARK(sidebarAndToolbarFollowAChange)->Unit(benchmark::kMicrosecond);

void openingTheWorkList(benchmark::State& state) {
    BenchEditor bench(largeProject());
    settle();
    // The log is filled before the list exists: 5,000 entries with 1,200 characters of request and
    // reply each, about 6 MB, of which 715 are failed (i = 0, 7, 14 and so on).
    for (int i = 0; i < 5000; ++i) {
        Activity entry;
        entry.kind = "describe";
        entry.title = "Describe Clips " + std::to_string(i);
        entry.engine = "openai/gpt-5-mini";
        entry.started = Date::now();
        entry.state = i % 7 == 0 ? "failed" : "done";
        entry.cost = 0.0123;
        entry.request = std::string(400, 'q');
        entry.reply = std::string(800, 'r');
        Activity::log(entry, bench.package);
    }
    WorkList list(*bench.editor);
    for (auto _ : state) list.refresh();
}
BENCHMARK(openingTheWorkList)->Unit(benchmark::kMillisecond);

void addFilesSheetOverALargeTree(benchmark::State& state) {
    BenchEditor bench(Project{});
    settle();
    const Path tree = bench.folder.path() / "Footage";
    // 40 folders of 50 files. Each file holds one byte, so there is a name to list but no movie to
    // read.
    for (int folder = 0; folder < 40; ++folder) {
        const Path place = tree / ("day " + std::to_string(folder));
        std::filesystem::create_directories(place);
        for (int file = 0; file < 50; ++file) std::ofstream(place / ("take " + std::to_string(file) + ".mov")) << "x";
    }
    // Fixed answers keep the result independent of what is installed or set up on the machine.
    const IntakeChecks checks{.whisperMissing = [] { return std::optional<std::string>(); },
                              .hasKey = [] { return false; }};
    // Kept outside the loop, so the counter is the worst of the five iterations, not their mean.
    double stall = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 widest = 0;
        AddFilesSheet sheet(*bench.editor, bench.preferences, {tree}, checks);
        sheet.show();
        QTimer probe;
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            // A gap between ticks shows how long the loop was held: ticks at 10, 11 and 48 ms give
            // 37. An idle loop still reads about 1, the timer's interval.
            const qint64 now = clock.elapsed();
            widest = std::max(widest, now - last);
            last = now;
        });
        // Starts the count again, so building and showing the sheet is not taken for a stall.
        last = clock.elapsed();
        probe.start();
        while (!sheet.ready()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QCoreApplication::processEvents();
        // Counts the stretch after the last tick too, as the sheet may become ready before the
        // probe fires again.
        widest = std::max(widest, clock.elapsed() - last);
        stall = std::max(stall, static_cast<double>(widest));
        state.counters["files"] = static_cast<double>(sheet.videos()->size());
    }
    state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(addFilesSheetOverALargeTree)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tarvi::bench
