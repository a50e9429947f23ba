/*
 * Times the rendering of one frame of a vertical video from a 1920 by 1080 source picture, with
 * and without a transition. Each benchmark gets a plan from splitPlan and passes it with a time to
 * renderFrames, which builds the picture and warms the caption cache before the timed loop. The
 * shot, framing, overlay and render call share one source id.
 */
#include <benchmark/benchmark.h>

#include "core/Playbooks/Playbooks.h"
#include "core/Render/Renderer.h"
#include "platform/graphics/Generators.h"

namespace tarvi {
namespace {

using namespace graphics;

const Uuid kSource = Uuid::random();

// A picture with detail everywhere, as decoded footage has.
Image footage(int width, int height) {
    PixelBuffer pixels = noise(3).render({0, 0, double(width), double(height)});
    // Sets the top byte to full alpha, so 0x00123456 becomes 0xFF123456. This makes the opaque
    // flag set next true.
    for (auto& p : pixels.pixels()) p |= 0xFF000000u;
    pixels.setOpaque(true);
    return Image(std::move(pixels));
}

// A vertical video's plan at one split shot, with a two-line caption and one stock overlay.
Plan splitPlan(std::optional<std::string> transition) {
    Plan plan;
    plan.frame = frameSize(Video::Aspect::vertical);
    plan.style = CaptionStyle::pop();
    plan.shots = {PlacedShot{.start = 0, .end = 10, .shot = Shot{.source = kSource, .transition = std::move(transition)}}};
    plan.framings[kSource] = Framing();
    plan.cues = {CaptionCue{.start = 0, .end = 10, .text = "the quick brown fox jumps over the lazy dog"}};
    // Without this playbook the plan has no overlay, and the frame is timed without one.
    if (auto sticker = Playbooks::find("stock.sticker")) {
        plan.overlays.emplace_back(0, 10, Overlay{.playbook = "stock.sticker", .source = kSource}, *sticker,
                                   sticker->values(std::nullopt));
    }
    return plan;
}

void renderFrames(benchmark::State& state, const Plan& plan, double t) {
    const Image source = footage(1920, 1080);
    // One cache serves every pass, so it must outlive the loop.
    CaptionCache captions;
    const Rect box{0, 0, plan.frame.width, plan.frame.height};
    Renderer::render(source, kSource, plan, t, captions).render(box);  // lays the caption out once
    for (auto _ : state) benchmark::DoNotOptimize(Renderer::render(source, kSource, plan, t, captions).render(box));
}

void BM_SplitFrameWithCaptionAndOverlay(benchmark::State& state) { renderFrames(state, splitPlan(std::nullopt), 1); }
BENCHMARK(BM_SplitFrameWithCaptionAndOverlay)->Unit(benchmark::kMillisecond);

// The shot starts at 0, so 0.05 falls just after its start, where the plain benchmark's 1 is
// further in.
void BM_SplitFrameInABlurTransition(benchmark::State& state) { renderFrames(state, splitPlan("blur"), 0.05); }
BENCHMARK(BM_SplitFrameInABlurTransition)->Unit(benchmark::kMillisecond);

void BM_SplitFrameInAWhipTransition(benchmark::State& state) { renderFrames(state, splitPlan("whip"), 0.05); }
BENCHMARK(BM_SplitFrameInAWhipTransition)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi
