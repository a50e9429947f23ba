// Loudness and filmstrip stills of a 60-minute recording, each against the ffmpeg command doing
// the same work on the same file: decoding the whole sound (`ffmpeg -i X -vn -f null -`), and one
// still per 10 s with input seeking (`ffmpeg -ss T -i X -frames:v 1 …` per still). The recording
// (320×180 at 25 fps, H.264 with a key picture every 10 s, stereo AAC) is made once into
// build-bench/media and kept there. The ratios to read are Ours/Ffmpeg of each pair.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/Intake/Filmstrip.h"
#include "core/Intake/Loudness.h"
#include "support/TemporaryFolder.h"

namespace tarvi {
namespace {

constexpr int recordingSeconds = 3600;
constexpr int stillEvery = 10;

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string quoted(const std::filesystem::path& path) {
    // Appended piece by piece: GCC 12 warns falsely about concatenating a literal in front.
    std::string text(1, '\'');
    text += path.native();
    text += '\'';
    return text;
}

const std::filesystem::path& recording() {
    static const std::filesystem::path file = [] {
        // The benchmark binaries live in build-bench/bench/.
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "media";
        const auto path = folder / "recording-60min.mp4";
        if (!std::filesystem::exists(path)) {
            std::filesystem::create_directories(folder);
            const auto partial = folder / "partial.mp4";
            run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=320x180:r=25:d=" + std::to_string(recordingSeconds) +
                " -f lavfi -i sine=frequency=220:sample_rate=48000:duration=" + std::to_string(recordingSeconds) +
                " -c:v libx264 -preset veryfast -g 250 -pix_fmt yuv420p -c:a aac -ac 2 -b:a 96k " + quoted(partial));
            std::filesystem::rename(partial, path);
        }
        return path;
    }();
    return file;
}

void LoudnessOurs(benchmark::State& state) {
    const auto& file = recording();
    for (auto _ : state) {
        const auto levels = Loudness::measure(file, Loudness::perSecond);
        if (levels.size() < recordingSeconds * 10 - 10) state.SkipWithError("too few levels");
        benchmark::DoNotOptimize(levels.data());
    }
}

void LoudnessFfmpeg(benchmark::State& state) {
    const auto& file = recording();
    for (auto _ : state) run("ffmpeg -nostdin -v error -i " + quoted(file) + " -vn -f null -");
}

void FilmstripOurs(benchmark::State& state) {
    const auto& file = recording();
    for (auto _ : state) {
        TemporaryFolder cache;
        Source source;
        source.path = file.string();
        Filmstrip strip(source, cache.path());
        for (int second = 0; second < recordingSeconds; second += stillEvery) {
            if (!strip.make(second)) state.SkipWithError("a still is missing");
        }
    }
}

void FilmstripFfmpeg(benchmark::State& state) {
    const auto& file = recording();
    for (auto _ : state) {
        TemporaryFolder out;
        for (int second = 0; second < recordingSeconds; second += stillEvery) {
            run("ffmpeg -nostdin -v error -ss " + std::to_string(second) + " -i " + quoted(file) +
                " -frames:v 1 -vf scale=320:320:force_original_aspect_ratio=decrease -q:v 5 " +
                quoted(out.path() / (std::to_string(second) + ".jpg")));
        }
    }
}

BENCHMARK(LoudnessOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LoudnessFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FilmstripOurs)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(FilmstripFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace tarvi
