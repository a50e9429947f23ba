/*
 * Fills small pictures with one flat colour each, converts them into a pooled encoder picture, and
 * compares every luma and chroma sample with the expected level.
 */
#include "platform/media/PictureConversion.h"

#include <gtest/gtest.h>

#include "platform/media/PicturePool.h"

namespace tarvi {
namespace {

// The encoder's BT.709 limited-range levels of full-range colours, down to an odd last column and
// row, which pair with themselves.
TEST(PictureConversion, PixelsBecomeBT709LimitedRangeLevels) {
    // Red, for example, has luma 16 + 219 × 0.2126 = 62.6, so 63, while its Cr reaches the limited
    // range's top, 240.
    const struct {
        std::uint32_t pixel;
        int y, cb, cr;
    } cases[] = {
        {graphics::Pixel::pack(255, 255, 255, 255), 235, 128, 128}, {graphics::Pixel::pack(255, 0, 0, 0), 16, 128, 128},
        {graphics::Pixel::pack(255, 255, 0, 0), 63, 102, 240},      {graphics::Pixel::pack(255, 0, 255, 0), 173, 42, 26},
        {graphics::Pixel::pack(255, 0, 0, 255), 32, 240, 118},
    };
    // Both sides are odd, so chroma halved and rounded up is 3 × 2.
    constexpr PixelSize kSize{5, 3};
    PicturePool pool(kSize);
    for (const auto& c : cases) {
        graphics::PixelBuffer pixels = graphics::PixelBuffer::uninitialised(kSize.width, kSize.height);
        std::fill(pixels.pixels().begin(), pixels.pixels().end(), c.pixel);
        ffmpeg::FramePtr picture = pool.take();
        PictureConversion::toEncoderRows(pixels, 0, *picture);
        // Rows are stepped by linesize, which may be wider than the picture.
        for (int y = 0; y < kSize.height; ++y)
            for (int x = 0; x < kSize.width; ++x) EXPECT_EQ(picture->data[0][y * picture->linesize[0] + x], c.y) << x << "," << y;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(picture->data[1][y * picture->linesize[1] + x], c.cb) << x << "," << y;
                EXPECT_EQ(picture->data[2][y * picture->linesize[2] + x], c.cr) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace tarvi
