// Where the time of playing phone footage in the source viewer goes, a part at a time, on the
// processors the process may use (run pinned to two cores, as ViewerPlayBench's BM_PhoneFootage):
// - BM_DecodeOn/<0 4K HEVC at 30 fps, 1 upright 1080 × 1920 HEVC 10-bit at 60 fps>: a run's
//   decoder reading on from 5 s, a picture an iteration;
// - BM_DrawDecoded/<same>: a frame whose picture is decoded already drawn at the size the source
//   viewer (640 × 480) shows it, a frame an iteration.
#include <benchmark/benchmark.h>

#include "app/Editor/Player/SourceComposition.h"
#include "bench/support/PhoneFootage.h"
#include "platform/media/CompositionRenderer.h"
#include "platform/media/VideoDecoder.h"

namespace tarvi::bench {
namespace {

void BM_DecodeOn(benchmark::State& state) {
    VideoDecoder decoder(phoneFootage(state.range(0) != 0), VideoDecoder::Threading::frames,
                         VideoDecoder::Deblocking::skipped);
    decoder.seek(5);
    // Past the key picture and the frame threads' start.
    for (int i = 0; i < 10; ++i) decoder.next();
    for (auto _ : state) benchmark::DoNotOptimize(decoder.next());
}
BENCHMARK(BM_DecodeOn)->Arg(0)->Arg(1)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawDecoded(benchmark::State& state) {
    const bool upright = state.range(0) != 0;
    SourceComposition source = SourceComposition::make(phoneFootage(upright));
    // The picture view's size in a 640 × 480 source viewer, below its controls.
    const PixelSize natural = source.video.renderSize;
    const double scale = upright ? 384.0 / natural.height : 640.0 / natural.width;
    source.video.renderSize = {static_cast<int>(natural.width * scale), static_cast<int>(natural.height * scale)};
    CompositionRenderer renderer(std::move(source.asset), std::move(source.video), std::nullopt, 2, {},
                                 VideoDecoder::Deblocking::skipped);
    // Decoded once; the same frame again draws the picture held.
    renderer.runFrame(150, 151);
    for (auto _ : state) benchmark::DoNotOptimize(renderer.runFrame(150, 151));
}
BENCHMARK(BM_DrawDecoded)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tarvi::bench
