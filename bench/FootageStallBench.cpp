// The longest stall of the main loop while footage comes in: the editor tests where 500 sources'
// files are (50 of them gone), adds 200 movies, adds a stream with a 16 MiB marker file, and has
// a stand-in whisper transcribe three stretches. The file tests, length readings, marker reading
// and clip making, the coding of the stream's undo step and whisper runs are the workers'; only the
// merge of their results is the main thread's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>

#include "app/Support/EditorHarness.h"
#include "bench/support/BenchApplication.h"
#include "bench/support/StallProbe.h"
#include "core/Transcription/Whisper.h"
#include "support/StandInWhisper.h"
#include "support/TestMedia.h"

namespace tarvi::bench {
namespace {

void findingSources(benchmark::State& state) {
    needApplication();
    TemporaryFolder footage;
    Project project;
    for (int i = 0; i < 500; ++i) {
        Source source{.path = (footage.path() / ("clip-" + std::to_string(i) + ".mov")).string(), .length = 60};
        // Every tenth file is gone.
        if (i % 10 != 0) std::ofstream(source.path) << "footage";
        project.sources.push_back(source);
    }
    EditorHarness harness(project);
    Stall stall;
    for (auto _ : state) {
        harness.editor->setMissing({});
        stall.widen(longestStall(harness.editor->findSources()));
    }
    stall.report(state);
    state.counters["missing"] = static_cast<double>(harness.editor->missing().size());
}
BENCHMARK(findingSources)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each run on an empty project of its own, made while the clock is paused.
template <typename Run>
void onEmptyProjects(benchmark::State& state, const Run& run) {
    needApplication();
    Stall stall;
    for (auto _ : state) {
        state.PauseTiming();
        EditorHarness harness(Project{});
        EditorHarness::settle();
        state.ResumeTiming();
        stall.widen(run(*harness.editor));
        state.counters["sources"] = static_cast<double>(harness.editor->project().sources.size());
        state.counters["clips"] = static_cast<double>(harness.editor->project().clips.size());
    }
    stall.report(state);
}

void addingMovies(benchmark::State& state) {
    TemporaryFolder footage;
    std::vector<Path> movies;
    for (int i = 0; i < 200; ++i) {
        movies.push_back(footage.path() / ("movie-" + std::to_string(i) + ".mp4"));
        std::filesystem::copy_file(TestMedia::frames(), movies.back());
    }
    onEmptyProjects(state, [&](Editor& editor) { return longestStall(editor.addFiles(movies, false, false)); });
}
BENCHMARK(addingMovies)->Unit(benchmark::kMillisecond)->Iterations(3);

void addingAStreamWithLargeMarkers(benchmark::State& state) {
    TemporaryFolder footage;
    const Path recording = footage.path() / "stream.mp4";
    std::filesystem::copy_file(TestMedia::frames(), recording);
    const Path markers = footage.path() / "stream.csv";
    {
        std::ofstream out(markers);
        out << "time,label\n";
        for (long long written = 0, i = 0; written < 16 * 1024 * 1024 - 32; ++i) {
            const std::string line = std::to_string(i % 2) + ",marker number " + std::to_string(i) + "\n";
            out << line;
            written += static_cast<long long>(line.size());
        }
    }
    onEmptyProjects(state, [&](Editor& editor) {
        return longestStall(editor.addStream(recording, markers, "", false, false));
    });
}
BENCHMARK(addingAStreamWithLargeMarkers)->Unit(benchmark::kMillisecond)->Iterations(3);

void transcribingThreeStretches(benchmark::State& state) {
    needApplication();
    if (StandInWhisper::shadowed()) {
        state.SkipWithError("whisper-cli is installed here");
        return;
    }
    StandInWhisper whisper;
    std::filesystem::create_directories(Whisper::standardModel().parent_path());
    std::ofstream(Whisper::standardModel()) << "model";
    whisper.write("echo '{\"transcription\":[{\"offsets\":{\"from\":100,\"to\":200},\"text\":\" hello\"}]}' "
                  "> \"$base.json\"\n");
    Project project;
    Source source{.path = (whisper.folder() / "talk.mp4").string(), .length = 2};
    std::filesystem::copy_file(TestMedia::frames(), source.path);
    project.sources = {source};
    for (int i = 0; i < 3; ++i)
        project.clips.push_back(Clip{.number = i + 1, .source = source.id, .start = i * 0.5, .end = i * 0.5 + 0.5});
    project.lastClip = 3;
    EditorHarness harness(project);
    Editor& editor = *harness.editor;
    QCoro::waitFor(editor.findSources());
    Stall stall;
    for (auto _ : state)
        stall.widen(longestStall(editor.transcribeQueue(editor.stretches({source.id}), false),
                                 [&] { return !editor.work().busy(); }));
    stall.report(state);
    state.counters["lines"] = static_cast<double>(editor.project().transcripts.at(source.id)->lines.size());
}
BENCHMARK(transcribingThreeStretches)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tarvi::bench
