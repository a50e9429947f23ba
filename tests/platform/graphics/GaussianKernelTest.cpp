#include "platform/graphics/GaussianKernel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "PixelTesting.h"

namespace tarvi::graphics {
namespace {

using testing::detailedWithClearEdges;
using testing::largestChannelDifference;

// Each pixel the rounded average of a 2 × 2 block, channel by channel; a block cut by an odd
// edge repeats the pixels it has.
PixelBuffer plainHalved(const PixelBuffer& source) {
    PixelBuffer out((source.width() + 1) / 2, (source.height() + 1) / 2);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const int x1 = std::min(2 * x + 1, source.width() - 1), y1 = std::min(2 * y + 1, source.height() - 1);
            std::uint32_t p = 0;
            for (int k = 0; k < 32; k += 8) {
                const auto channel = [&](int sx, int sy) { return (source.at(sx, sy) >> k) & 0xFF; };
                p |= ((channel(2 * x, 2 * y) + channel(x1, 2 * y) + channel(2 * x, y1) + channel(x1, y1) + 2) / 4) << k;
            }
            out.at(x, y) = p;
        }
    return out;
}

TEST(GaussianKernel, HalvingAveragesEachBlockOfEvenAndOddSizes) {
    for (const auto& [width, height] : {std::pair{40, 22}, {37, 21}, {1, 1}, {17, 1}, {1, 9}}) {
        const PixelBuffer source = detailedWithClearEdges(width, height);
        const PixelBuffer half = GaussianKernel::halved(source);
        ASSERT_EQ(half.width(), (width + 1) / 2);
        ASSERT_EQ(half.height(), (height + 1) / 2);
        EXPECT_EQ(largestChannelDifference(half, plainHalved(source)), 0) << width << " × " << height;
    }
}

TEST(GaussianKernel, HalvingStripsIntoOneTargetGivesTheWholePictureHalved) {
    const PixelBuffer source = detailedWithClearEdges(37, 21);
    PixelBuffer strips(19, 11);
    for (int top = 0; top < source.height(); top += 8) {
        PixelBuffer strip(source.width(), std::min(8, source.height() - top));
        for (int y = 0; y < strip.height(); ++y) std::copy_n(source.row(top + y), source.width(), strip.row(y));
        GaussianKernel::halveInto(strip, strips, top / 2);
    }
    EXPECT_EQ(largestChannelDifference(strips, plainHalved(source)), 0);
    // A strip reaching below the target writes only the rows that fit.
    PixelBuffer shallow(19, 3);
    GaussianKernel::halveInto(source, shallow, 1);
    const PixelBuffer half = plainHalved(source);
    for (int y = 1; y < 3; ++y)
        EXPECT_TRUE(std::equal(shallow.row(y), shallow.row(y) + 19, half.row(y - 1))) << "row " << y;
    EXPECT_EQ(shallow.at(5, 0), 0u);
}

}  // namespace
}  // namespace tarvi::graphics
