#include "platform/graphics/StreakKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PixelTesting.h"

namespace tarvi::graphics {
namespace {

using StreakKernel::SampleColumns;
using testing::detailedWithClearEdges;
using testing::largestChannelDifference;

// The average worked out the plain way, a pixel and a sample at a time in doubles.
PixelBuffer plainAverage(const PixelBuffer& source, int width, int height, const std::vector<SampleColumns>& samples,
                         const std::function<double(int, int)>& row) {
    PixelBuffer out(width, height);
    const auto n = static_cast<std::uint32_t>(samples.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t sums[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < samples.size(); ++i) {
                const double column = std::floor(samples[i].x + x * samples[i].step + 0.5);
                const auto sx = static_cast<int>(std::clamp(column, 0.0, source.width() - 1.0));
                const auto sy = static_cast<int>(std::clamp(std::round(row(y, static_cast<int>(i))), 0.0, source.height() - 1.0));
                for (int k = 0; k < 4; ++k) sums[k] += (source.at(sx, sy) >> (8 * k)) & 0xFF;
            }
            std::uint32_t p = 0;
            for (int k = 0; k < 4; ++k) p |= ((sums[k] + n / 2) / n) << (8 * k);
            out.at(x, y) = p;
        }
    return out;
}

// Samples shrinking the picture towards a centre (top-down pixel coordinates) over `share` of
// the way, as a zoom blur's do. The centres keep sample positions off exact half pixels, where
// fixed point and doubles may round either way.
struct Zoom {
    double x;
    double y;
    double share;
};

TEST(StreakKernel, AveragesZoomSamplesAsThePlainLoopDoesForCentresInAndOutOfThePicture) {
    const PixelBuffer source = detailedWithClearEdges(45, 29);
    for (const Zoom zoom : {Zoom{20.37, 14.61, 0.1237}, Zoom{3.3, 25.6, 0.4113}, Zoom{-30.3, 50.7, 0.3071}, Zoom{90.1, -20.6, 0.8929}}) {
        constexpr int count = 12;
        const auto shrink = [&](int i) { return 1 - zoom.share * i / (count - 1); };
        std::vector<SampleColumns> samples;
        for (int i = 0; i < count; ++i) samples.push_back({zoom.x + (0.5 - zoom.x) * shrink(i) - 0.5, shrink(i)});
        const auto row = [&](int y, int i) { return zoom.y + (y + 0.5 - zoom.y) * shrink(i) - 0.5; };
        PixelBuffer fast(source.width(), source.height());
        StreakKernel::average(source, fast, samples, row);
        EXPECT_EQ(largestChannelDifference(fast, plainAverage(source, source.width(), source.height(), samples, row)), 0)
            << "centre " << zoom.x << ", " << zoom.y << " share " << zoom.share;
    }
}

TEST(StreakKernel, AveragesShiftedSamplesReachingFarBeyondTheEdges) {
    // A motion streak's samples: the picture moved along a line, here farther than it is wide.
    // Wide enough that most samples read long runs of consecutive pixels.
    const PixelBuffer source = detailedWithClearEdges(93, 17);
    std::vector<SampleColumns> samples;
    for (int i = 0; i < 41; ++i) samples.push_back({-30.2345 + 1.3721 * i, 1});
    const auto row = [](int y, int i) { return y - 10.3117 + 0.4733 * i; };
    PixelBuffer fast(101, 19);
    StreakKernel::average(source, fast, samples, row);
    EXPECT_EQ(largestChannelDifference(fast, plainAverage(source, 101, 19, samples, row)), 0);
}

}  // namespace
}  // namespace tarvi::graphics
