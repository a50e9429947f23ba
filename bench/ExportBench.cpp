#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <stdexcept>

#include "core/Playbooks/Playbooks.h"
#include "core/Render/VideoComposition.h"
#include "platform/media/CompositionRenderer.h"
#include "platform/media/MovieExporter.h"
#include "platform/system/LargeBlocks.h"
#include "support/TemporaryFolder.h"

// A 60 s vertical split video from 1920 × 1080 footage at 30 fps: our export against one ffmpeg
// command doing the same crops, scaling, stacking and encoding (same x264 preset and rate factor,
// AAC), on the same machine in the same run.
namespace tarvi {
namespace {

void run(const std::string& line) {
    if (std::system(line.c_str()) != 0) throw std::runtime_error("failed: " + line);
}

// The footage, made once: moving test pictures with detail, and a tone.
const Path& footage() {
    static TemporaryFolder folder;
    static const Path file = [] {
        const Path made = folder.path() / "footage.mp4";
        run("ffmpeg -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=60 -f lavfi -i "
            "sine=frequency=330:duration=60 -c:v libx264 -preset ultrafast -crf 18 -c:a aac -shortest '" +
            made.string() + "'");
        return made;
    }();
    return file;
}

// Processor seconds (user and system) spent so far by this process or by its finished children:
// unlike the wall time, hardly moved by other work on a busy machine.
double processorSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void exportSplit(benchmark::State& state, bool captionsAndOverlay) {
    // As the program itself does at start.
    mapLargeBlocks();
    Project project;
    project.groups.push_back(SourceGroup{.name = "Footage"});
    const Source source{.group = project.groups[0].id, .path = footage().string(), .length = 60};
    project.sources = {source};
    Video video{.number = 1};
    video.cuts = {Cut{.source = source.id, .start = 0, .end = 60}};
    TemporaryFolder out;
    const MovieSettings settings;
    const double before = processorSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        auto made = VideoComposition::make(video, project, {}, "", std::nullopt, 30.0);
        if (captionsAndOverlay) {
            Plan plan = *made.box->plan();
            for (int i = 0; i < 30; ++i)
                plan.cues.push_back(CaptionCue{.start = i * 2.0, .end = i * 2.0 + 1.9, .text = "the quick brown fox number " + std::to_string(i)});
            if (auto sticker = Playbooks::find("stock.sticker"))
                plan.overlays.emplace_back(0, 60, Overlay{.playbook = "stock.sticker", .source = source.id}, *sticker,
                                           sticker->values(std::nullopt));
            made.box->setPlan(std::move(plan));
        }
        CompositionRenderer renderer(std::move(made.asset), std::move(made.video), std::move(made.audioMix));
        MovieExporter::write(renderer, out.path() / "out.mp4", settings, {});
    }
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["cpu_s"] = processorSeconds(RUSAGE_SELF) - before;
}

void BM_TarviExportSplit(benchmark::State& state) { exportSplit(state, false); }
void BM_TarviExportSplitCaptionsOverlay(benchmark::State& state) { exportSplit(state, true); }

void BM_FfmpegSplit(benchmark::State& state) {
    TemporaryFolder out;
    const MovieSettings settings;
    // The split layout's two panels: the middle of the picture above, the default face box below.
    const std::string filter =
        "[0:v]split[a][b];[a]crop=1215:1080:352:0,scale=1080:960[top];"
        "[b]crop=730:605:1152:475,scale=1080:960[bottom];[top][bottom]vstack,format=yuv420p[v]";
    footage();
    const double before = processorSeconds(RUSAGE_CHILDREN);
    for (auto _ : state)
        run("ffmpeg -v error -y -i '" + footage().string() + "' -filter_complex '" + filter +
            "' -map '[v]' -map 0:a -c:v libx264 -preset " + settings.preset + " -crf " + std::to_string(settings.crf) + " -threads " + std::to_string(settings.encoderThreads) +
            " -c:a aac -b:a 192k -ar 48000 -ac 2 -movflags +faststart '" + (out.path() / "out.mp4").string() + "'");
    state.counters["cpu_s"] = processorSeconds(RUSAGE_CHILDREN) - before;
}

BENCHMARK(BM_FfmpegSplit)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TarviExportSplit)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TarviExportSplitCaptionsOverlay)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tarvi
