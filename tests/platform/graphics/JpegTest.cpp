/*
 * Checks the JPEG codec by encoding a synthetic gradient and decoding it again. The gradient
 * helper builds the frames for the tests, and the difference helper reduces a pair of frames to
 * their worst channel error, since a lossy format cannot be compared for equality.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics/Jpeg.h"

namespace tarvi {
namespace {

VideoFrame gradient(PixelLayout layout) {
    VideoFrame frame = VideoFrame::blank(64, 32, layout);
    const int size = bytesPerPixel(layout);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            std::uint8_t* pixel = frame.row(y) + x * size;
            // At most 63 * 4 = 252 across and 31 * 8 = 248 down, so neither ramp wraps; a wrap
            // would put a sharp edge in the picture and raise the compression error.
            pixel[0] = static_cast<std::uint8_t>(x * 4);
            pixel[1] = static_cast<std::uint8_t>(y * 8);
            pixel[2] = 128;
            if (size == 4) pixel[3] = 255;
        }
    }
    return frame;
}

// Walks the size and layout of the first frame, so the second must be at least as large and share
// that layout.
int largestDifference(const VideoFrame& a, const VideoFrame& b) {
    int largest = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width * bytesPerPixel(a.layout); ++x)
            largest = std::max(largest, std::abs(int(a.row(y)[x]) - int(b.row(y)[x])));
    return largest;
}

TEST(Jpeg, RoundTripsInBothLayouts) {
    for (PixelLayout layout : {PixelLayout::bgra, PixelLayout::rgb}) {
        const VideoFrame frame = gradient(layout);
        const Bytes bytes = Jpeg::encode(frame, 0.9);
        ASSERT_GT(bytes.size(), 2u);
        // FF D8 is the marker that opens a JPEG stream.
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1], 0xD8);
        const auto back = Jpeg::decode(bytes, layout);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 64);
        EXPECT_EQ(back->height, 32);
        EXPECT_LT(largestDifference(frame, *back), 24);
    }
}

TEST(Jpeg, QualityTradesSizeForFidelity) {
    const VideoFrame frame = gradient(PixelLayout::rgb);
    EXPECT_LT(Jpeg::encode(frame, 0.1).size(), Jpeg::encode(frame, 1.0).size());
    // A quality above 1 is held to 1, giving identical bytes.
    EXPECT_EQ(Jpeg::encode(frame, 7.0), Jpeg::encode(frame, 1.0));
}

TEST(Jpeg, DamagedOrForeignBytesDoNotDecode) {
    const Bytes bytes = Jpeg::encode(gradient(PixelLayout::rgb), 0.7);
    EXPECT_FALSE(Jpeg::decode(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)), PixelLayout::rgb));
    EXPECT_FALSE(Jpeg::decode(bytesOf("\x89PNG not a jpeg"), PixelLayout::rgb));
    EXPECT_FALSE(Jpeg::decode({}, PixelLayout::rgb));
}

}  // namespace
}  // namespace tarvi
