/*
 * Compares the blur and halving kernels with plain versions written for clarity rather than speed.
 * The plain versions work channel by channel with every sum written out, so they can be checked by
 * eye and serve as the expected result. Halving must match exactly, while the blur may differ by
 * one byte step. The test pictures have detail and clear edges, and their sizes include odd ones
 * and single rows and columns.
 */
#include "platform/graphics/GaussianKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "PixelTesting.h"

namespace tarvi::graphics {
namespace {

using testing::detailedWithClearEdges;
using testing::largestChannelDifference;

// Each pixel the rounded average of a 2 × 2 block, channel by channel; a block cut by an odd
// edge repeats the pixels it has.
PixelBuffer plainHalved(const PixelBuffer& source) {
    // Rounds up, so an odd last column or row still gets a pixel: 37 × 21 becomes 19 × 11.
    PixelBuffer out((source.width() + 1) / 2, (source.height() + 1) / 2);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // At width 37 the last block starts at column 36 and its partner would be 37; the
            // limit turns that into 36 again, so the one column counts twice.
            const int x1 = std::min(2 * x + 1, source.width() - 1), y1 = std::min(2 * y + 1, source.height() - 1);
            std::uint32_t p = 0;
            for (int k = 0; k < 32; k += 8) {
                const auto channel = [&](int sx, int sy) { return (source.at(sx, sy) >> k) & 0xFF; };
                // Adding 2 before dividing by 4 rounds to nearest, halves upwards: a sum of 2
                // gives 1, a sum of 1 gives 0. Each channel is shifted down before summing, so
                // nothing carries into its neighbour.
                p |= ((channel(2 * x, 2 * y) + channel(x1, 2 * y) + channel(2 * x, y1) + channel(x1, y1) + 2) / 4) << k;
            }
            out.at(x, y) = p;
        }
    return out;
}

// Three box blurs of the given radii, each pixel summed over its whole box in doubles, edge
// pixels repeated beyond the edges.
PixelBuffer plainBoxBlurs(const PixelBuffer& source, const std::vector<int>& radii) {
    const int w = source.width(), h = source.height();
    // Four values per pixel, lowest byte first: blue, green, red, then alpha at index 3.
    std::vector<double> values(static_cast<std::size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i)
        for (int k = 0; k < 4; ++k) values[static_cast<std::size_t>(4 * i + k)] = (source.pixels()[static_cast<std::size_t>(i)] >> (8 * k)) & 0xFF;
    // Reads from values and writes to a separate buffer that replaces it only after the whole
    // pass. Writing in place would feed already blurred pixels into later sums.
    const auto pass = [&](int radius, bool across) {
        std::vector<double> out(values.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 4; ++k) {
                    double sum = 0;
                    for (int d = -radius; d <= radius; ++d) {
                        const int sx = across ? std::clamp(x + d, 0, w - 1) : x, sy = across ? y : std::clamp(y + d, 0, h - 1);
                        sum += values[static_cast<std::size_t>(4 * (sy * w + sx) + k)];
                    }
                    // The divisor is the full box width even at the edges, since the repeated edge
                    // pixels are counted in the sum.
                    out[static_cast<std::size_t>(4 * (y * w + x) + k)] = sum / (2 * radius + 1);
                }
        values = out;
    };
    for (const int radius : radii) {
        pass(radius, true);
        pass(radius, false);
    }
    PixelBuffer out(w, h);
    for (int i = 0; i < w * h; ++i) {
        // Rounding happens once, after all six passes, so the reference carries no rounding error
        // from pass to pass.
        const auto byte = [&](int k) { return static_cast<std::uint32_t>(std::lround(values[static_cast<std::size_t>(4 * i + k)])); };
        const std::uint32_t alpha = byte(3);
        // Holds each colour at or below its alpha, as premultiplied pixels require.
        out.pixels()[static_cast<std::size_t>(i)] = Pixel::pack(alpha, std::min(byte(2), alpha), std::min(byte(1), alpha), std::min(byte(0), alpha));
    }
    return out;
}

TEST(GaussianKernel, BlurIsThreeBoxBlursAcrossAndDown) {
    // Sigma 2 takes boxes of radius 1, 1 and 2; sigma 5 takes 4, 4 and 5, reaching past the
    // clear frame round the picture.
    const PixelBuffer source = detailedWithClearEdges(37, 23);
    // A box of width w adds (w² − 1) / 12 to the variance. Widths 3, 3 and 5 add up to 3.33, near
    // the 4 of sigma 2; widths 9, 9 and 11 give 23.33, near the 25 of sigma 5.
    for (const auto& [sigma, radii] : std::vector<std::pair<double, std::vector<int>>>{{2, {1, 1, 2}}, {5, {4, 4, 5}}}) {
        // The kernel blurs in place, so it gets a copy and the source stays intact for the
        // reference.
        PixelBuffer blurred = source;
        GaussianKernel::blur(blurred, sigma);
        EXPECT_LE(largestChannelDifference(blurred, plainBoxBlurs(source, radii)), 1) << "sigma " << sigma;
    }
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
    // Strips must start on even rows so that no 2 × 2 block is split between two of them. The tops
    // 0, 8 and 16 land on target rows 0, 4 and 8, and the last strip, 5 rows high, fills the
    // remaining 3 of the 11.
    for (int top = 0; top < source.height(); top += 8) {
        PixelBuffer strip(source.width(), std::min(8, source.height() - top));
        for (int y = 0; y < strip.height(); ++y) std::copy_n(source.row(top + y), source.width(), strip.row(y));
        GaussianKernel::halveInto(strip, strips, top / 2);
    }
    EXPECT_EQ(largestChannelDifference(strips, plainHalved(source)), 0);
    // A strip reaching below the target writes only the rows that fit.
    PixelBuffer shallow(19, 3);
    // The source halves to 11 rows, but from row 1 only two fit: target rows 1 and 2 take halved
    // rows 0 and 1.
    GaussianKernel::halveInto(source, shallow, 1);
    const PixelBuffer half = plainHalved(source);
    for (int y = 1; y < 3; ++y)
        EXPECT_TRUE(std::equal(shallow.row(y), shallow.row(y) + 19, half.row(y - 1))) << "row " << y;
    // Row 0 lies above the given start and must keep the zero it was created with.
    EXPECT_EQ(shallow.at(5, 0), 0u);
}

}  // namespace
}  // namespace tarvi::graphics
