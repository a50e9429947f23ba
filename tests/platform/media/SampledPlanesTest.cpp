#include "platform/media/SampledPlanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/graphics/Blend.h"
#include "platform/graphics/Generators.h"
#include "platform/media/DecodedPicture.h"
#include "platform/media/InkLayers.h"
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

// The largest and the mean difference of two pictures' samples in one plane.
struct Difference {
    int largest = 0;
    double mean = 0;
};

Difference differenceOf(const AVFrame& a, const AVFrame& b, int plane) {
    const int width = plane == 0 ? a.width : (a.width + 1) / 2;
    const int height = plane == 0 ? a.height : (a.height + 1) / 2;
    Difference d;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int difference = std::abs(a.data[plane][y * a.linesize[plane] + x] - b.data[plane][y * b.linesize[plane] + x]);
            d.largest = std::max(d.largest, difference);
            d.mean += difference;
        }
    d.mean /= width * height;
    return d;
}

// A line of text as a caption's picture holds it: clear margins, opaque ink with a soft edge a few
// pixels wide, and a tinted, half-transparent box behind part of it (premultiplied).
Image captionLine() {
    graphics::PixelBuffer pixels(180, 40);
    for (int y = 6; y < 34; ++y)
        for (int x = 7; x < 173; ++x) {
            const int edge = std::min({x - 7, 172 - x, y - 6, 33 - y});
            const std::uint32_t a = edge >= 4 ? 255 : static_cast<std::uint32_t>(40 + 50 * edge);
            pixels.at(x, y) = graphics::Pixel::pack(a, a, a, a);
        }
    for (int y = 12; y < 28; ++y)
        for (int x = 100; x < 160; ++x)
            if (graphics::Pixel::alpha(pixels.at(x, y)) == 255) pixels.at(x, y) = graphics::Pixel::pack(128, 100, 60, 0);
    return Image(std::move(pixels));
}

// A round sticker of soft red ink in a clear square.
Image roundSticker() {
    graphics::PixelBuffer pixels(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const double fromCentre = std::hypot(x + 0.5 - 24, y + 0.5 - 24);
            const auto a = static_cast<std::uint32_t>(std::lround(255 * std::clamp(20 - fromCentre, 0.0, 1.0)));
            pixels.at(x, y) = graphics::Pixel::pack(a, a, a / 4, a / 8);
        }
    return Image(std::move(pixels));
}

// The picture made as the encoder's bands make it: sampled parts under layers of ink laid onto
// them, every band of 64 rows; fails unless every band is made so.
void makeBySampling(const Image& frame, AVFrame& picture, int& bandsWithLayers) {
    bandsWithLayers = 0;
    for (int top = 0; top < kFrame.height; top += 64) {
        const Rect band{0, double(kFrame.height - top - 64), double(kFrame.width), 64};
        std::vector<graphics::SampledPart> parts;
        std::vector<graphics::InkLayer> layers;
        ASSERT_TRUE(frame.sampledParts(band, parts, &layers)) << top;
        ASSERT_TRUE(SampledPlanes::make(parts, picture)) << top;
        InkLayers::lay(layers, picture);
        bandsWithLayers += layers.empty() ? 0 : 1;
    }
}

TEST(InkLayers, InkOverSampledPicturesIsLaidOntoTheirSamplesAsDrawingAndConvertingMakesIt) {
    const Image video = split(decodedWaves(1280, 720, AVCOL_SPC_BT709));
    const auto over = [](const Image& layer, const Image& under) {
        return graphics::blend(layer, under, graphics::BlendMode::sourceOver);
    };
    // Edges on odd pixels, so that the ink's chroma blocks reach past it; across the edge between
    // two bands, so that each lays its own part; soft and half-transparent edges; a scaled layer
    // placed between pixels; a faded one; a layer over another.
    const struct {
        const char* name;
        Image frame;
        int bandsWithLayers;
    } cases[] = {
        {"a caption across two bands", over(captionLine().translated(40, 427), video), 2},
        {"a sticker scaled between pixels", over(roundSticker().transformed(Affine::scale(1.7, 1.7)).translated(200.3, 100.6), video), 2},
        {"a faded caption", over(captionLine().faded(0.6).translated(13, 331), video), 1},
        {"a caption over a sticker", over(captionLine().translated(121, 151), over(roundSticker().translated(231, 161), video)), 2},
    };
    PicturePool pool(kFrame);
    for (const auto& c : cases) {
        ffmpeg::FramePtr sampled = pool.take();
        int bandsWithLayers = 0;
        makeBySampling(c.frame, *sampled, bandsWithLayers);
        if (HasFatalFailure()) return;
        EXPECT_EQ(bandsWithLayers, c.bandsWithLayers) << c.name;
        ffmpeg::FramePtr drawn = pool.take();
        PictureConversion::toEncoderRows(c.frame.render(kWhole), 0, *drawn);
        for (int plane = 0; plane < 3; ++plane) {
            // As for the pictures alone (see above): a level or so from drawing's truncations.
            const Difference d = differenceOf(*sampled, *drawn, plane);
            EXPECT_LE(d.mean, 2.0) << c.name << ", plane " << plane;
            EXPECT_LE(d.largest, 4) << c.name << ", plane " << plane;
        }
    }
}

TEST(InkLayers, LayersThatHideThePicturesOrBlendOtherwiseAreDrawn) {
    const Image video = split(decodedWaves(1280, 720, AVCOL_SPC_BT709));
    const Rect band{0, 384, 360, 64};
    const auto refused = [&band](const Image& frame) {
        std::vector<graphics::SampledPart> parts;
        std::vector<graphics::InkLayer> layers;
        return !frame.sampledParts(band, parts, &layers);
    };
    const Image caption = captionLine().translated(41, 400);
    EXPECT_FALSE(refused(graphics::blend(caption, video, graphics::BlendMode::sourceOver)));
    EXPECT_TRUE(refused(graphics::blend(caption, video, graphics::BlendMode::multiply)));
    graphics::PixelBuffer card(360, 80);
    std::fill(card.pixels().begin(), card.pixels().end(), 0xFF204060);
    card.setOpaque(true);
    EXPECT_TRUE(refused(graphics::blend(Image(std::move(card)).translated(0, 376), video, graphics::BlendMode::sourceOver)))
        << "an opaque card over the band";
    EXPECT_TRUE(refused(graphics::blend(caption, graphics::constantColour({0, 0, 0, 1}).cropped(kWhole),
                                        graphics::BlendMode::sourceOver)))
        << "nothing sampled under the ink";
}

}  // namespace
}  // namespace tarvi
