#include "platform/media/SampledPlanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/graphics/Blend.h"
#include "platform/graphics/Generators.h"
#include "platform/media/DecodedPicture.h"
#include "platform/media/PicturePool.h"
#include "platform/media/PictureConversion.h"

namespace tarvi {
namespace {

using graphics::Affine;
using graphics::Image;
using graphics::Rect;

// A decoded picture of waves in all three planes, as a decoder would give it: steep in luma, so
// that sampling from the wrong place shows, and all within the colours pixels can hold.
graphics::Image decodedWaves(int width, int height, AVColorSpace space) {
    ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    frame->colorspace = space;
    frame->color_range = AVCOL_RANGE_MPEG;
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
    const auto level = [](double v) { return static_cast<std::uint8_t>(std::lround(v)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame->data[0][y * frame->linesize[0] + x] = level(128 + 50 * std::sin(x / 6.0) * std::cos(y / 5.0));
    for (int y = 0; y < (height + 1) / 2; ++y)
        for (int x = 0; x < (width + 1) / 2; ++x) {
            frame->data[1][y * frame->linesize[1] + x] = level(128 + 20 * std::sin(y / 20.0));
            frame->data[2][y * frame->linesize[2] + x] = level(128 + 20 * std::cos(x / 18.0));
        }
    return imageOf(std::make_shared<const DecodedPicture>(DecodedPicture{std::move(frame), 0}));
}

// The part `from` of the picture shown in `to` of the frame, edges repeated, as layouts place it.
Image panel(const Image& picture, const Rect& from, const Rect& to) {
    const Affine map = Affine::translation(to.x, to.y)
                           .after(Affine::scale(to.width / from.width, to.height / from.height))
                           .after(Affine::translation(-from.x, -from.y));
    return picture.clampedToExtent().transformed(map).cropped(to);
}

constexpr PixelSize kFrame{360, 640};
const Rect kWhole{0, 0, 360, 640};

// A vertical split: the middle of the picture above, a detail enlarged below, on black.
Image split(const Image& picture) {
    const Image base = graphics::constantColour({0, 0, 0, 1}).cropped(kWhole);
    const Image upper = panel(picture, {200.25, 0, 607.5, 720}, {0, 320, 360, 320});
    const Image lower = panel(picture, {700, 200.5, 170, 151}, {0, 0, 360, 320});
    return graphics::blend(lower, graphics::blend(upper, base, graphics::BlendMode::sourceOver),
                           graphics::BlendMode::sourceOver);
}

TEST(SampledPlanes, ASplitOfDecodedPicturesIsSampledAsDrawingAndConvertingMakesIt) {
    const Image frame = split(decodedWaves(1280, 720, AVCOL_SPC_BT709));
    std::vector<graphics::SampledPart> parts;
    ASSERT_TRUE(frame.sampledParts(kWhole, parts));
    ASSERT_EQ(parts.size(), 2U);
    PicturePool pool(kFrame);
    ffmpeg::FramePtr sampled = pool.take();
    ASSERT_TRUE(SampledPlanes::make(parts, *sampled));
    ffmpeg::FramePtr drawn = pool.take();
    PictureConversion::toEncoderRows(frame.render(kWhole), 0, *drawn);

    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane == 0 ? kFrame.width : kFrame.width / 2;
        const int height = plane == 0 ? kFrame.height : kFrame.height / 2;
        double sum = 0;
        int largest = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int difference = std::abs(sampled->data[plane][y * sampled->linesize[plane] + x] -
                                                drawn->data[plane][y * drawn->linesize[plane] + x]);
                sum += difference;
                largest = std::max(largest, difference);
            }
        // Drawing truncates where it converts to pixels and where it filters them, so it comes
        // out a level or so darker; a sample taken from a place a fraction of a pixel off would
        // differ by far more where the waves are steep.
        EXPECT_LE(sum / (width * height), 2.0) << plane;
        EXPECT_LE(largest, 4) << plane;
    }
}

TEST(SampledPlanes, AreasShowingMoreThanDecodedPicturesScaledAreDrawn) {
    const Image hd = decodedWaves(1280, 720, AVCOL_SPC_BT709);
    const Image frame = split(hd);
    const Rect upperBand{0, 400, 360, 64};
    std::vector<graphics::SampledPart> parts;
    EXPECT_TRUE(frame.sampledParts(upperBand, parts));

    const auto refused = [](const Image& image, const Rect& area) {
        std::vector<graphics::SampledPart> parts;
        return !image.sampledParts(area, parts);
    };
    // Clear but for a line of ink across its middle, as a caption's picture is.
    graphics::PixelBuffer caption(100, 20);
    for (int y = 8; y < 12; ++y)
        for (int x = 10; x < 90; ++x) caption.at(x, y) = 0xFFFFFFFF;
    const Image line(std::move(caption));
    const auto over = [&](const Image& layer) { return graphics::blend(layer, frame, graphics::BlendMode::sourceOver); };
    EXPECT_TRUE(refused(over(line.translated(40, 420)), upperBand)) << "a layer over the pictures";
    EXPECT_FALSE(refused(over(line.translated(40, 420)), {0, 0, 360, 64})) << "elsewhere the pictures alone";
    EXPECT_FALSE(refused(over(line.translated(40, 460)), upperBand)) << "only the layer's clear margin over the band";
    EXPECT_TRUE(refused(over(line.translated(40, 460).transformed(Affine::rotation(-0.1))), upperBand))
        << "a turn brings its ink over the band";
    EXPECT_TRUE(refused(split(hd).faded(0.5), upperBand));
    EXPECT_TRUE(refused(split(hd.transformed(Affine::rotation(0.1))), upperBand));
    EXPECT_TRUE(refused(split(decodedWaves(640, 360, AVCOL_SPC_SMPTE170M)), upperBand)) << "another colour matrix";
    EXPECT_TRUE(refused(graphics::constantColour({0, 0, 0, 1}).cropped(kWhole), upperBand));

    // A part whose chroma samples it would share with pixels made otherwise is not sampled, nor
    // one shrunk below half size, which drawing filters over every source pixel.
    PicturePool pool(kFrame);
    ffmpeg::FramePtr picture = pool.take();
    parts.clear();
    ASSERT_TRUE(frame.sampledParts({0, 401, 360, 63}, parts));
    EXPECT_FALSE(SampledPlanes::make(parts, *picture));
    parts.clear();
    ASSERT_TRUE(panel(hd, {0, 0, 1280, 720}, {0, 320, 360, 320}).sampledParts(upperBand, parts));
    EXPECT_FALSE(SampledPlanes::make(parts, *picture));
}

}  // namespace
}  // namespace tarvi
