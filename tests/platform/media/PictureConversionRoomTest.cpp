#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include "platform/media/FrameScaler.h"
#include "platform/media/PictureConversion.h"
#include "support/GuardedBuffer.h"

// Conversions write into memory that ends against an inaccessible page, so that a conversion
// writing even one byte past the pixels it was asked for crashes the test.

namespace tarvi {
namespace {

using graphics::PixelBox;

struct DecodedKind {
    AVPixelFormat format;
    AVColorRange range;
};

// The pixel formats decoders give, in both ranges.
constexpr DecodedKind kDecodedKinds[] = {
    {AV_PIX_FMT_YUV420P, AVCOL_RANGE_MPEG},     {AV_PIX_FMT_YUVJ420P, AVCOL_RANGE_JPEG},
    {AV_PIX_FMT_YUV420P10LE, AVCOL_RANGE_MPEG}, {AV_PIX_FMT_YUV422P, AVCOL_RANGE_MPEG},
    {AV_PIX_FMT_YUV444P, AVCOL_RANGE_JPEG},     {AV_PIX_FMT_NV12, AVCOL_RANGE_MPEG},
    {AV_PIX_FMT_NV12, AVCOL_RANGE_JPEG},
};

// A sample of a picture whose luma changes sharply from column to column, so that a column out
// of place shows, and whose chroma changes gently everywhere, so that the scaler's ways of mixing
// neighbouring chroma samples differ little.
int patternSample(int plane, int x, int y) {
    if (plane == 0) return (37 * x + 3 * y) % 256;
    const int wave = (2 * x + 3 * y + 40 * plane) % 128;
    return 96 + std::abs(wave - 64);
}

// A sample that changes gently everywhere, chroma most gently (the scaler places chroma samples
// between luma ones its own ways), and keeps inside the limited range: colours that mix linearly,
// so that the mean of a block's pixels is the pixel of its mean samples.
int gentleSample(int plane, int x, int y) {
    if (plane == 0) return 96 + std::abs((3 * x + 2 * y) % 128 - 64);
    return 100 + std::abs((x + y + 20 * plane) % 64 - 32);
}

// A decoded picture of such samples, in buffers made as decoders make theirs.
ffmpeg::FramePtr patternedPicture(const DecodedKind& source, int width, int height,
                                  int (*sample)(int plane, int x, int y) = patternSample) {
    ffmpeg::FramePtr picture = ffmpeg::makeFrame();
    picture->format = source.format;
    picture->width = width;
    picture->height = height;
    picture->color_range = source.range;
    if (av_frame_get_buffer(picture.get(), 0) < 0) throw std::bad_alloc();
    const AVPixFmtDescriptor* description = av_pix_fmt_desc_get(source.format);
    const int bytes = description->comp[0].depth > 8 ? 2 : 1;
    const bool interleaved = source.format == AV_PIX_FMT_NV12;
    for (int plane = 0; plane < 4 && picture->data[plane] != nullptr; ++plane) {
        const int rows = plane == 0 ? height : AV_CEIL_RSHIFT(height, description->log2_chroma_h);
        const int samples = av_image_get_linesize(source.format, width, plane) / bytes;
        for (int y = 0; y < rows; ++y) {
            std::uint8_t* row = picture->data[plane] + static_cast<std::ptrdiff_t>(y) * picture->linesize[plane];
            for (int i = 0; i < samples; ++i) {
                const bool pairs = interleaved && plane == 1;
                const int value = sample(pairs ? 1 + i % 2 : plane, pairs ? i / 2 : i, y);
                if (bytes == 1) {
                    row[i] = static_cast<std::uint8_t>(value);
                } else {  // ten bits, little-endian
                    row[2 * i] = static_cast<std::uint8_t>(value << 2);
                    row[2 * i + 1] = static_cast<std::uint8_t>(value >> 6);
                }
            }
        }
    }
    return picture;
}

// Whether two pixels differ by more than the scaler's ways of mixing chroma make them.
bool unlike(std::uint32_t a, std::uint32_t b) {
    for (const int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8) return true;
    return false;
}

std::string kindName(const DecodedKind& source) {
    return std::string(av_get_pix_fmt_name(source.format)) + (source.range == AVCOL_RANGE_JPEG ? " full" : " limited");
}

// The part's pixels, converted into memory holding exactly them.
std::vector<std::uint32_t> convertedAgainstTheEnd(const AVFrame& picture, const PixelBox& part) {
    const auto count = static_cast<std::size_t>(part.width()) * static_cast<std::size_t>(part.height());
    GuardedBuffer memory(count * sizeof(std::uint32_t));
    auto* pixels = memory.as<std::uint32_t>();
    std::fill_n(pixels, count, 0u);
    PictureConversion::toPixelRows(picture, part, pixels, part.width() * 4);
    return {pixels, pixels + count};
}

// The part's pixels shrunk by `factor`, converted into memory holding exactly them.
std::vector<std::uint32_t> shrunkAgainstTheEnd(const AVFrame& picture, const PixelBox& part, int factor) {
    const int width = part.width() / factor;
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(part.height() / factor);
    GuardedBuffer memory(count * sizeof(std::uint32_t));
    auto* pixels = memory.as<std::uint32_t>();
    std::fill_n(pixels, count, 0u);
    PictureConversion::toShrunkPixelRows(picture, part, factor, pixels, width * 4);
    return {pixels, pixels + count};
}

class PictureConversionRoom : public testing::TestWithParam<int> {};

// Every width's remainder by the scaler's vector widths, whole pictures and parts (bands above
// the bottom, corners at the right and bottom edges, parts inside), odd and even heights: every
// pixel converted, as in the whole picture, and nothing written past the last.
TEST_P(PictureConversionRoom, PixelsOfEveryPartAreWrittenAndNothingPastThem) {
    const int width = GetParam();
    for (const DecodedKind& source : kDecodedKinds)
        for (const int height : {17, 18}) {
            const ffmpeg::FramePtr picture = patternedPicture(source, width, height);
            const PixelBox whole{0, 0, width, height};
            const std::vector<std::uint32_t> all = convertedAgainstTheEnd(*picture, whole);
            for (const PixelBox box : {whole, PixelBox{0, 0, width, 6}, PixelBox{width - 21, height - 7, width, height},
                                       PixelBox{width - 40, 0, width, 9}, PixelBox{19, 3, width - 30, height - 4}}) {
                const PixelBox part = PictureConversion::convertedPart(*picture, box);
                const std::vector<std::uint32_t> pixels = convertedAgainstTheEnd(*picture, part);
                int unwritten = 0, moved = 0;
                for (int y = 0; y < part.height(); ++y)
                    for (int x = 0; x < part.width(); ++x) {
                        const std::uint32_t p = pixels[static_cast<std::size_t>(y * part.width() + x)];
                        unwritten += graphics::Pixel::alpha(p) != 255;
                        moved += unlike(p, all[static_cast<std::size_t>((part.top + y) * width + part.left + x)]);
                    }
                EXPECT_EQ(std::make_pair(unwritten, moved), std::make_pair(0, 0)) << kindName(source) << ' ' << width << 'x' << height << " part " << part.left << ','
                                    << part.top << ' ' << part.width() << 'x' << part.height();
            }
        }
}

// Shrunk parts of every width (bands, corners, parts inside): every pixel written and nothing past
// the last, and every block but those at a part's edges inside the picture as in the whole picture
// shrunk, so that bands drawn apart meet without a seam.
TEST_P(PictureConversionRoom, ShrunkPartsHaveEveryPixelAsInTheWholePictureShrunk) {
    const int width = GetParam();
    for (const DecodedKind& source : kDecodedKinds)
        for (const int factor : {2, 4}) {
            if (width % factor != 0) continue;
            constexpr int kHeight = 24;
            const ffmpeg::FramePtr picture = patternedPicture(source, width, kHeight);
            const PixelBox whole{0, 0, width, kHeight};
            const int across = width / factor;
            const std::vector<std::uint32_t> all = shrunkAgainstTheEnd(*picture, whole, factor);
            for (const PixelBox box : {whole, PixelBox{0, 0, width, 6}, PixelBox{width - 21, kHeight - 7, width, kHeight},
                                       PixelBox{width - 40, 0, width, 9}, PixelBox{19, 5, width - 30, kHeight - 9}}) {
                const PixelBox part = PictureConversion::shrunkPart(*picture, box, factor);
                ASSERT_EQ(part.intersection(box.intersection(whole)), box.intersection(whole));
                const std::vector<std::uint32_t> pixels = shrunkAgainstTheEnd(*picture, part, factor);
                const int partAcross = part.width() / factor;
                int unwritten = 0, moved = 0;
                for (int y = 0; y < part.height() / factor; ++y)
                    for (int x = 0; x < partAcross; ++x) {
                        const std::uint32_t p = pixels[static_cast<std::size_t>(y * partAcross + x)];
                        unwritten += graphics::Pixel::alpha(p) != 255;
                        const int left = part.left + x * factor, top = part.top + y * factor;
                        const bool edge = (left == part.left && left > 0) || (top == part.top && top > 0) ||
                                          (left + factor == part.right && part.right < width) ||
                                          (top + factor == part.bottom && part.bottom < kHeight);
                        if (!edge) moved += unlike(p, all[static_cast<std::size_t>(top / factor * across + left / factor)]);
                    }
                EXPECT_EQ(std::make_pair(unwritten, moved), std::make_pair(0, 0))
                    << kindName(source) << ' ' << width << " by " << factor << " part " << part.left << ',' << part.top
                    << ' ' << part.width() << 'x' << part.height();
            }
        }
}

// Stills, cards and filmstrips of every width, at the natural size (the scaler's code for
// unscaled pictures) and smaller: every pixel of every row written.
TEST_P(PictureConversionRoom, FramesOfEveryWidthHaveEveryPixel) {
    const int width = GetParam();
    for (const DecodedKind& source : kDecodedKinds)
        for (const int height : {17, 18})
            for (const std::optional<PixelSize> fit : {std::optional<PixelSize>{}, std::optional(PixelSize{width * 2 / 3, height})}) {
                const ffmpeg::FramePtr picture = patternedPicture(source, width, height);
                FrameScaler scaler(VideoTrackInfo{.naturalSize = {width, height}}, {.maximumSize = fit});
                const VideoFrame frame = scaler.convert(*picture, 0);
                int unwritten = 0;
                for (int y = 0; y < frame.height; ++y)
                    for (int x = 0; x < frame.width; ++x) unwritten += frame.row(y)[4 * x + 3] != 255;
                EXPECT_EQ(unwritten, 0) << kindName(source) << ' ' << width << 'x' << height << " into " << frame.width;
            }
}

// A picture shrunk shows in each pixel the mean of the block it covers, as the picture converted
// whole and averaged a block at a time.
TEST(PictureConversionShrunk, EachPixelIsTheMeanOfItsBlock) {
    constexpr int kWidth = 96, kHeight = 32;
    for (const DecodedKind& source : kDecodedKinds)
        for (const int factor : {2, 4, 8}) {
            const ffmpeg::FramePtr picture = patternedPicture(source, kWidth, kHeight, gentleSample);
            const PixelBox whole{0, 0, kWidth, kHeight};
            const std::vector<std::uint32_t> full = convertedAgainstTheEnd(*picture, whole);
            const std::vector<std::uint32_t> shrunk = shrunkAgainstTheEnd(*picture, whole, factor);
            int unlikeMeans = 0;
            for (int y = 0; y < kHeight / factor; ++y)
                for (int x = 0; x < kWidth / factor; ++x) {
                    int sums[3] = {};
                    for (int dy = 0; dy < factor; ++dy)
                        for (int dx = 0; dx < factor; ++dx) {
                            const std::uint32_t p = full[static_cast<std::size_t>((y * factor + dy) * kWidth + x * factor + dx)];
                            for (int c = 0; c < 3; ++c) sums[c] += static_cast<int>((p >> (8 * c)) & 0xFF);
                        }
                    std::uint32_t mean = 0xFF000000u;
                    for (int c = 0; c < 3; ++c) mean |= static_cast<std::uint32_t>(sums[c] / (factor * factor)) << (8 * c);
                    unlikeMeans += unlike(shrunk[static_cast<std::size_t>(y * (kWidth / factor) + x)], mean);
                }
            EXPECT_EQ(unlikeMeans, 0) << kindName(source) << " by " << factor;
        }
}

// Shrunk by the largest power of two that leaves a pixel no smaller than it is drawn, whose blocks
// tile the picture and hold whole chroma blocks; not at all at half size or more.
TEST(PictureConversionShrunk, FactorsTileThePicture) {
    const struct {
        int width, height;
        AVPixelFormat format;
        double scale;
        int factor;
    } cases[] = {
        {3840, 2160, AV_PIX_FMT_YUV420P, 1.0 / 6, 4},   {1080, 1920, AV_PIX_FMT_YUV420P10LE, 0.2, 4},
        {3840, 2160, AV_PIX_FMT_YUV420P, 0.25, 4},      {3840, 2160, AV_PIX_FMT_YUV420P, 0.01, 16},
        {1920, 1080, AV_PIX_FMT_YUV420P, 0.5, 1},       {1920, 1080, AV_PIX_FMT_YUV420P, 0.49, 2},
        {1000, 562, AV_PIX_FMT_YUV420P, 0.1, 2},        {1002, 562, AV_PIX_FMT_YUV420P, 0.1, 2},
        {1001, 562, AV_PIX_FMT_YUV444P, 0.1, 1},        {64, 64, AV_PIX_FMT_YUV410P, 0.4, 1},
        {64, 64, AV_PIX_FMT_YUV410P, 0.2, 4},           {64, 64, AV_PIX_FMT_PAL8, 0.1, 1},
        {64, 64, AV_PIX_FMT_YUV420P, std::nan(""), 1},
    };
    for (const auto& c : cases) {
        const ffmpeg::FramePtr picture = ffmpeg::makeFrame();
        picture->width = c.width;
        picture->height = c.height;
        picture->format = c.format;
        EXPECT_EQ(PictureConversion::shrinkFactor(*picture, c.scale), c.factor)
            << c.width << 'x' << c.height << ' ' << av_get_pix_fmt_name(c.format) << " at " << c.scale;
    }
}

// Every remainder by 64, and the widths of phone and cropped footage.
std::vector<int> roomWidths() {
    std::vector<int> all;
    for (int w = 64; w < 128; ++w) all.push_back(w);
    for (const int w : {1000, 1078, 1080, 1088, 1912}) all.push_back(w);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Widths, PictureConversionRoom, testing::ValuesIn(roomWidths()),
                         [](const testing::TestParamInfo<int>& info) { return "w" + std::to_string(info.param); });

}  // namespace
}  // namespace tarvi
