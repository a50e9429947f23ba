#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Playbooks/Footage.h"
#include "core/Playbooks/Playbooks.h"
#include "core/Playbooks/Stage.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/Image.h"

namespace tarvi {
namespace {

using namespace graphics;

constexpr double kWidth = 1080, kHeight = 1920;
const Rect kFrame{0, 0, kWidth, kHeight};

// A decoded-looking frame: detail everywhere, opaque.
Image videoFrame(int width, int height) {
    PixelBuffer pixels = noise(5).render({0, 0, double(width), double(height)});
    for (auto& p : pixels.pixels()) p |= 0xFF000000u;
    pixels.setOpaque(true);
    return Image(std::move(pixels));
}

StagePlan verticalPlan() {
    StagePlan plan;
    for (const CaptionStyle& preset : CaptionStyle::builtIn()) plan.presets[*preset.id] = preset;
    return plan;
}

double drawOnce(const PlacedOverlay& placed, double time, const Image& below, const StagePlan& plan) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(Stage::draw(placed, time, below, std::nullopt, Framing{}, plan).render(kFrame));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The moment of the placement (among twenty across it) that takes longest to draw, with its
// glyphs and texts already cached as they are while a video plays.
double busiestMoment(const PlacedOverlay& placed, const Image& below, const StagePlan& plan) {
    const double length = placed.end - placed.start;
    double busiest = 0, slowest = -1;
    for (int i = 0; i < 20; ++i) {
        const double t = length * (i + 0.5) / 20;
        drawOnce(placed, t, below, plan);
        const double seconds = std::min(drawOnce(placed, t, below, plan), drawOnce(placed, t, below, plan));
        if (seconds > slowest) {
            slowest = seconds;
            busiest = t;
        }
    }
    return busiest;
}

void BM_StockOverlayOverVerticalFrame(benchmark::State& state) {
    const Book& book = Playbooks::stock().at(static_cast<std::size_t>(state.range(0)));
    const StagePlan plan = verticalPlan();
    PlaybookValues values = book.values(std::nullopt);
    if (book.playbook.params && book.playbook.params->contains("picture")) values["picture"] = "emoji:🐸";
    const PlacedOverlay placed(0, book.playbook.naturalLength(), Overlay{}, book, values);
    const Image below = videoFrame(int(kWidth), int(kHeight));
    const double t = busiestMoment(placed, below, plan);
    state.SetLabel(book.id() + " at " + std::to_string(t).substr(0, 4) + " s");
    for (auto _ : state)
        benchmark::DoNotOptimize(Stage::draw(placed, t, below, std::nullopt, Framing{}, plan).render(kFrame));
}
// The fifteen overlays follow the five layouts and five generators.
BENCHMARK(BM_StockOverlayOverVerticalFrame)->DenseRange(10, 24)->Unit(benchmark::kMillisecond);

// A 10 s 1080p clip made once beside the benchmarks (not part of the sources); `turned` marks a
// copy of it as filmed a quarter turned, as a phone held upright stores its movie.
std::filesystem::path footageClip(bool turned) {
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bench-media";
    const auto plain = folder / "footage-1080p.mp4";
    const auto clip = turned ? folder / "footage-1080p-turned.mp4" : plain;
    if (std::filesystem::exists(clip)) return clip;
    std::filesystem::create_directories(folder);
    const std::string make = "ffmpeg -v error -y -f lavfi -i testsrc2=s=1920x1080:r=30:d=10 -c:v libx264 "
                             "-preset veryfast -pix_fmt yuv420p '" + plain.string() + "'";
    if (!std::filesystem::exists(plain) && std::system(make.c_str()) != 0) return {};
    const std::string turn = "ffmpeg -v error -y -i '" + plain.string() + "' -c copy -metadata:s:v:0 rotate=90 '" +
                             clip.string() + "'";
    if (turned && std::system(turn.c_str()) != 0) return {};
    return clip;
}

void readSequentially(benchmark::State& state, bool turned) {
    const auto clip = footageClip(turned);
    if (clip.empty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    std::int64_t frames = 0;
    for (auto _ : state) {
        Footage footage(clip);
        for (int n = 0; n < 300; ++n) {
            benchmark::DoNotOptimize(footage.frame(n / 30.0));
            ++frames;
        }
    }
    state.SetItemsProcessed(frames);
}

void BM_FootageSequential1080p(benchmark::State& state) { readSequentially(state, false); }
BENCHMARK(BM_FootageSequential1080p)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same stored picture stood upright: each frame is turned as it is read.
void BM_FootageSequentialTurned1080p(benchmark::State& state) { readSequentially(state, true); }
BENCHMARK(BM_FootageSequentialTurned1080p)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tarvi
