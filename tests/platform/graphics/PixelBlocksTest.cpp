/*
 * Checks that pixel memory is reused between buffers of equal size, and that reuse does not leak
 * old contents into a buffer that promises to be clear. Each test lets one buffer go out of scope
 * before making the next, as its memory can be lent on only then.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/PixelBuffer.h"

namespace tarvi::graphics {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;

TEST(PixelBlocks, AFrameDroppedLendsItsMemoryToTheNextFrameOfItsSize) {
    const std::uint32_t* first = nullptr;
    {
        PixelBuffer frame = PixelBuffer::uninitialised(kWidth, kHeight);
        first = frame.data();
    }
    const PixelBuffer next = PixelBuffer::uninitialised(kWidth, kHeight);
    // The old address is only compared, never read through, as its buffer is gone.
    EXPECT_EQ(next.data(), first);
}

TEST(PixelBlocks, ATransparentBufferOnRecycledMemoryIsClear) {
    {
        PixelBuffer used = PixelBuffer::uninitialised(kWidth, kHeight);
        std::fill(used.pixels().begin(), used.pixels().end(), 0xFF336699u);
    }
    const PixelBuffer fresh(kWidth, kHeight);
    EXPECT_TRUE(std::all_of(fresh.pixels().begin(), fresh.pixels().end(), [](std::uint32_t p) { return p == 0; }));
}

}  // namespace
}  // namespace tarvi::graphics
