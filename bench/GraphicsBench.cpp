/*
 * Times the drawing of a 1080 × 1920 video frame: a caption alone, a full-frame blur, and a whole
 * frame of footage, overlay and caption. The inputs are made before the timed loops, and the
 * results go to DoNotOptimize so that the compiler cannot drop the work.
 */
#include <benchmark/benchmark.h>

#include "core/Format/CaptionStyle.h"
#include "core/Render/CaptionPicture.h"
#include "platform/graphics/BlurFilters.h"
#include "platform/graphics/Generators.h"
#include "platform/graphics/Image.h"

namespace tarvi {
namespace {

using namespace graphics;

constexpr double kWidth = 1080, kHeight = 1920;

CaptionPicture::Request twoLineCaption() {
    return {.text = "the quick brown fox jumps over the lazy dog",
            .style = CaptionStyle::pop(),
            .fonts = "",
            .stress = {1},
            .scale = 1,
            .width = 0.86 * kWidth};
}

// A picture with detail everywhere, as decoded footage has.
Image footage(int width, int height) {
    PixelBuffer pixels = noise(3).render({0, 0, double(width), double(height)});
    // Fills the top byte, the alpha, of every pixel, so that the opaque mark set next holds true.
    for (auto& p : pixels.pixels()) p |= 0xFF000000u;
    pixels.setOpaque(true);
    return Image(std::move(pixels));
}

void BM_TwoLineCaptionPicture(benchmark::State& state) {
    const auto request = twoLineCaption();
    for (auto _ : state) benchmark::DoNotOptimize(CaptionPicture::draw(request));
}
BENCHMARK(BM_TwoLineCaptionPicture)->Unit(benchmark::kMillisecond);

void BM_GaussianBlurSigma18FullFrame(benchmark::State& state) {
    const Image frame = footage(int(kWidth), int(kHeight));
    const Rect box{0, 0, kWidth, kHeight};
    for (auto _ : state) benchmark::DoNotOptimize(gaussianBlur(frame.clampedToExtent(), 18).cropped(box).render(box));
}
BENCHMARK(BM_GaussianBlurSigma18FullFrame)->Unit(benchmark::kMillisecond);

void BM_CompositeFrameSourceCaptionOverlay(benchmark::State& state) {
    // A landscape 1080p source filling a vertical frame, a drawn caption and a faded overlay.
    const Image source = footage(1920, 1080);
    const double fill = kHeight / 1080;
    // The scale is 1920 / 1080, about 1.778, which makes the width 3413.3; moving left by half the
    // surplus, 1166.7, centres the picture.
    const Image placed = source.transformed(Affine::scale(fill, fill)).translated(-(1920 * fill - kWidth) / 2, 0);
    const Image caption = *CaptionPicture::draw(twoLineCaption());
    const Rect c = caption.extent();
    // Puts the middle of a caption whose extent starts at the origin at x 540, y 576.
    const Image captionPlaced = caption.translated(kWidth / 2 - c.width / 2, kHeight * 0.3 - c.height / 2);
    const Image overlay = roundedRectangle({90, 1300, 900, 400}, 60, {0.1, 0.5, 0.9, 0.85}).faded(0.8);
    const Rect box{0, 0, kWidth, kHeight};
    const Image black = constantColour({0, 0, 0, 1}).cropped(box);
    for (auto _ : state) {
        // Stacked from the innermost call outwards: black, footage, overlay, then the caption on
        // top.
        const Image frame = captionPlaced.composited(overlay.composited(placed.composited(black))).cropped(box);
        benchmark::DoNotOptimize(frame.render(box));
    }
}
BENCHMARK(BM_CompositeFrameSourceCaptionOverlay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvi
