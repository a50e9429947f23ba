#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/media/DecodedPicture.h"
#include "platform/media/PictureConversion.h"
#include "platform/media/SampledPlanes.h"
#include "support/GuardedBuffer.h"

// The vector kernels that write the encoder's pictures (from pixels, pixels laid over, samples
// of decoded pictures) write into planes whose last rows end against an inaccessible page, so
// that a write past the last sample crashes the test.

namespace tarvi {
namespace {

// A YUV 4:2:0 picture whose planes hold exactly their samples, rows packed tight, each plane's
// last byte against its own inaccessible page.
class GuardedEncoderPicture {
public:
    GuardedEncoderPicture(int width, int height) : frame_(ffmpeg::makeFrame()) {
        frame_->format = AV_PIX_FMT_YUV420P;
        frame_->width = width;
        frame_->height = height;
        const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
        const std::array<std::pair<int, int>, 3> sizes{{{width, height}, {chromaWidth, chromaHeight}, {chromaWidth, chromaHeight}}};
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const auto [w, h] = sizes[i];
            planes_[i] = std::make_unique<GuardedBuffer>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            std::fill_n(planes_[i]->data(), planes_[i]->size(), std::uint8_t{128});
            frame_->data[i] = planes_[i]->data();
            frame_->linesize[i] = w;
        }
    }
    AVFrame& operator*() { return *frame_; }

private:
    std::array<std::unique_ptr<GuardedBuffer>, 3> planes_;
    ffmpeg::FramePtr frame_;
};

graphics::PixelBuffer filledPixels(int width, int height, std::uint32_t pixel) {
    graphics::PixelBuffer pixels = graphics::PixelBuffer::uninitialised(width, height);
    std::fill(pixels.pixels().begin(), pixels.pixels().end(), pixel);
    return pixels;
}

// A decoded 4:2:0 picture of mid grey, in buffers made as decoders make theirs.
graphics::Image greyDecodedPicture(int width, int height) {
    ffmpeg::FramePtr frame = ffmpeg::makeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    frame->colorspace = AVCOL_SPC_BT709;
    frame->color_range = AVCOL_RANGE_MPEG;
    if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
    for (int plane = 0; plane < 3; ++plane)
        for (int y = 0; y < (plane == 0 ? height : (height + 1) / 2); ++y)
            std::fill_n(frame->data[plane] + static_cast<std::ptrdiff_t>(y) * frame->linesize[plane],
                        plane == 0 ? width : (width + 1) / 2, static_cast<std::uint8_t>(plane == 0 ? 126 : 128));
    return imageOf(std::make_shared<const DecodedPicture>(DecodedPicture{std::move(frame), 0}));
}

class EncoderPlanesRoom : public testing::TestWithParam<int> {};

// Whole pictures from pixels, pixels laid over a corner at the right and bottom edges, and
// pictures sampled straight from decoded ones, odd and even sizes: the last samples written,
// nothing past them.
TEST_P(EncoderPlanesRoom, KernelsWriteTheLastSamplesAndNothingPastThem) {
    const int width = GetParam();
    for (const int height : {17, 18}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        GuardedEncoderPicture picture(width, height);
        PictureConversion::toEncoderRows(filledPixels(width, height, 0xFFFFFFFF), 0, *picture);
        EXPECT_EQ((*picture).data[0][width * height - 1], 235) << "white";

        const graphics::PixelBox corner{(width - 21) / 2 * 2, (height - 7) / 2 * 2, width, height};
        PictureConversion::layOntoEncoderPicture(filledPixels(corner.width(), corner.height(), 0xFF000000), corner, *picture);
        EXPECT_EQ((*picture).data[0][width * height - 1], 16) << "black laid over";

        const graphics::Rect whole{0, 0, double(width), double(height)};
        const graphics::Image decoded = greyDecodedPicture(width, height).clampedToExtent().cropped(whole);
        std::vector<graphics::SampledPart> parts;
        ASSERT_TRUE(decoded.sampledParts(whole, parts));
        ASSERT_TRUE(SampledPlanes::make(parts, *picture));
        EXPECT_EQ((*picture).data[0][width * height - 1], 126) << "sampled";
    }
}

// Every remainder by 64, and the widths of phone and cropped footage.
std::vector<int> encoderWidths() {
    std::vector<int> all;
    for (int w = 64; w < 128; ++w) all.push_back(w);
    for (const int w : {1000, 1078, 1080, 1912}) all.push_back(w);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Widths, EncoderPlanesRoom, testing::ValuesIn(encoderWidths()),
                         [](const testing::TestParamInfo<int>& info) { return "w" + std::to_string(info.param); });

}  // namespace
}  // namespace tarvi
